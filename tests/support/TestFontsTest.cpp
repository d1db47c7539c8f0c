// The fonts the test programs see: the faces of the packages in packages.txt and no others, with
// the rules of a plain Debian system, whatever else the machine has installed
// (cmake/TestFonts.cmake writes the configuration, the test main sets it).
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Every face of fontconfig's current configuration: its file and its family names.
struct TFace {
    QString File;
    QStringList Families;
};

std::vector<TFace> CurrentFaces()
{
    std::vector<TFace> faces;
    FcConfig* config = FcConfigGetCurrent();
    FcFontSet* set = FcConfigGetFonts(config, FcSetSystem);
    for (int i = 0; set && i < set->nfont; ++i) {
        TFace face;
        FcChar8* value = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &value) == FcResultMatch)
            face.File = QString::fromUtf8(reinterpret_cast<const char*>(value));
        for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &value) == FcResultMatch; ++n)
            face.Families << QString::fromUtf8(reinterpret_cast<const char*>(value));
        faces.push_back(face);
    }
    return faces;
}

// The family fontconfig gives for a requested name, after its rules.
QString MatchedFamily(const QString& name)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.toUtf8().constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString family;
    FcChar8* value = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
        family = QString::fromUtf8(reinterpret_cast<const char*>(value));
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

} // namespace

TEST(TestFonts, TheTestMainSetsTheConfigurationOfTheBuild)
{
    const QString file = TestSupport::FontConfigurationFile();
    ASSERT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    const char* set = std::getenv("FONTCONFIG_FILE");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(QString::fromLocal8Bit(set), file);
}

TEST(TestFonts, OnlyThePackagesFacesAreSeen)
{
    // Each face is one of the font files of the packages of packages.txt (the list beside the
    // configuration), at its place in the system; the other files of those folders and every
    // other folder (where a desktop keeps its other faces) stay unseen.
    QFile list(QFileInfo(TestSupport::FontConfigurationFile()).absolutePath() + QStringLiteral("/fonts.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QStringList accepted = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(accepted.isEmpty());
    const std::vector<TFace> faces = CurrentFaces();
    ASSERT_FALSE(faces.empty());
    QSet<QString> families;
    for (const TFace& face : faces) {
        EXPECT_TRUE(accepted.contains(face.File)) << face.File.toStdString();
        for (const QString& family : face.Families)
            families.insert(family);
    }
    // The faces the program and its tests rely on: the metric stand-ins, DejaVu (core and extra)
    // and Symbola for the symbol fonts.
    for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "Liberation Sans Narrow",
                               "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "DejaVu Sans Condensed", "Symbola"})
        EXPECT_TRUE(families.contains(QString::fromLatin1(family))) << family;
    // Faces a desktop brings along with Ghostscript and TeX.
    for (const char* family : {"Nimbus Sans", "Nimbus Roman", "TeX Gyre Heros", "FreeSans", "URW Gothic"})
        EXPECT_FALSE(families.contains(QString::fromLatin1(family))) << family;
}

TEST(TestFonts, QtSeesTheSameFamilies)
{
    QSet<QString> fontconfigFamilies;
    for (const TFace& face : CurrentFaces())
        for (const QString& family : face.Families)
            fontconfigFamilies.insert(family);
    // Qt adds its own names of the generic families.
    for (const char* generic : {"Sans Serif", "Serif", "Monospace"})
        fontconfigFamilies.insert(QString::fromLatin1(generic));
    const QStringList qtFamilies = QFontDatabase::families();
    ASSERT_FALSE(qtFamilies.isEmpty());
    for (const QString& family : qtFamilies)
        EXPECT_TRUE(fontconfigFamilies.contains(family)) << family.toStdString();
    EXPECT_TRUE(qtFamilies.contains(QStringLiteral("Symbola")));
}

TEST(TestFonts, TheSystemRulesStillApply)
{
    // The metric aliases and the generic families come from fontconfig's own rules, which the
    // configuration includes: without them "Arial" would not find its stand-in.
    const struct {
        const char* Requested;
        const char* Family;
    } cases[] = {
        {"Arial", "Liberation Sans"},       {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"sans-serif", "DejaVu Sans"},
        {"serif", "DejaVu Serif"},          {"monospace", "DejaVu Sans Mono"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchedFamily(QString::fromLatin1(c.Requested)), QString::fromLatin1(c.Family)) << c.Requested;
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"), 10)).family(), QStringLiteral("Liberation Sans"));
}
