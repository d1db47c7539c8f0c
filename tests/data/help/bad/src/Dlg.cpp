// A dialog with a help context that has no page, and a table of contexts.
const int KindHelp[3] = {700, 701, 0};
struct TRow {
    const char* Name;
    int HelpContext;
};
constexpr TRow Rows[2] = {{"Eins", 702}, {"Zwei, drei", 703}};
void Build(QWidget* w)
{
    SetHelpContext(w, 704);
    // SetHelpContext(w, 999) in a comment does not count
}
void Pages()
{
    const TRow single{"Vier", 705};
}
// The contexts a dialog switches between: rows with a member Help, a std::array, a number
// assigned to the current context, and the table of a lookup by kind.
struct TPageRow {
    const char* Caption;
    int Help;
};
const TPageRow PageRows[1] = {{"Fünf", 706}};
static constexpr std::array<int, 2> PageHelpContexts{707, 0};
void Switch(bool symbols)
{
    FHelpContext = symbols ? 0 : 1;
    FHelpContext = 708;
}
int KindHelpContext(int kind)
{
    static const int contexts[] = {709, 709};
    return contexts[kind];
}
// Pages named by keyword or topic: two that exist (one at an anchor), one missing page and one
// missing anchor.
const QString ListHelpPage = QStringLiteral("Eins#oben");
void Keywords(QWidget* w)
{
    SetHelpKeyword(w, QStringLiteral("Fehlt"));
    ApplicationHelpJump(QStringLiteral("Eins.htm"));
    ApplicationHelpKeyword("Eins#unten");
}
