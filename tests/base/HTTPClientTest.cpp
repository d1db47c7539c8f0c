// The HTTP client against a server on 127.0.0.1: scrambled requests, GETs, unpacking, errors.
#include "base/HTTPClientStuff.h"

#include "base/FrmStatus.h"
#include "base/MyIniFile.h"
#include "base/Optionen.h"
#include "base/PhpStuff.h"
#include "base/ServerSettings.h"
#include "base/ZLibStreams.h"
#include "controls/ControlsStart.h"
#include "platform/codepage/CodePage.h"
#include "platform/http/HttpGet.h"

#include "BaseTestSupport.h"
#include "OnlineTestSupport.h"

#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// --- scrambling -------------------------------------------------------------------------------

TEST(PhpStuff, ScrambledFormAndTableIndexes)
{
    // A scrambled text has three characters for the start index and three for each byte, so abc
    // gives 3 + 3 * 3 = 12. Byte k is XORed with entry start + k: with start 200, written as %C8,
    // W meets table[200] and Z table[203].
    const auto& table = ScrambleTable();
    EXPECT_EQ(ScrambleQuery("abc").size(), 12);
    const QString s = ScrambleQuery("WXYZ", 200);
    ASSERT_EQ(s.size(), 15);
    EXPECT_EQ(s.left(3), "%C8");
    const int expected[] = {'W' ^ table[200], 'X' ^ table[201], 'Y' ^ table[202], 'Z' ^ table[203]};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(s.mid(3 + 3 * k, 1), "%");
        EXPECT_EQ(s.mid(4 + 3 * k, 2).toInt(nullptr, 16), expected[k]) << k;
        EXPECT_EQ(s.mid(4 + 3 * k, 2), s.mid(4 + 3 * k, 2).toUpper());
    }
    // The index runs from 511 back to 0: a start of 255 reaches 510, 511, 0 and 1 with the bytes
    // 255 to 258 (counted from 0).
    const QString long260(260, QLatin1Char('a'));
    const QString w = ScrambleQuery(long260, 255);
    ASSERT_EQ(w.size(), 3 * 261);
    // Byte 255 takes entry 255 + 255 = 510; byte 257 would need 512 and wraps to 0.
    const int entries[] = {510, 511, 0, 1};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(w.mid(3 * (255 + k) + 4, 2).toInt(nullptr, 16), 'a' ^ table[size_t(entries[k])]) << k;
    EXPECT_EQ(UnscrambleReply(w), long260);
    // The table is no trivial one.
    EXPECT_GT(QSet<std::uint8_t>(table.begin(), table.end()).size(), 200);
}

TEST(PhpStuff, RandomStartsAndRoundTrips)
{
    const QString text = "CMD=PRUEF&Name=Müller";
    QSet<QString> forms;
    for (int i = 0; i < 10; ++i) {
        const QString s = ScrambleQuery(text);
        forms << s;
        EXPECT_EQ(UnscrambleReply(s), text);
    }
    // The start is chosen anew in each call, and two may coincide; ten draws make it very unlikely
    // that all are equal.
    EXPECT_GT(forms.size(), 1);
    for (int start : {0, 1, 128, 255})
        EXPECT_EQ(UnscrambleReply(ScrambleQuery(text, start)), text) << start;
}

TEST(PhpStuff, DamagedRepliesAreReadSafely)
{
    // The form is %07 followed by five triplets. With no complete triplet after the start the
    // result is empty.
    const QString good = ScrambleQuery("RC=OK", 7);
    EXPECT_EQ(UnscrambleReply(""), "");
    EXPECT_EQ(UnscrambleReply("%0"), "");
    EXPECT_EQ(UnscrambleReply("%07"), "");
    // A cut last pair is left out.
    EXPECT_EQ(UnscrambleReply(good.left(good.size() - 1)), "RC=O");
    // Characters that are no hexadecimal number count as 0.
    QString bad = good;
    // Character 4 is the first digit of the first data byte. The damaged pair counts as 0, and 0
    // XOR table[7] leaves the table entry itself; the bytes after it keep their positions and are
    // read as before.
    bad[4] = 'x';
    const QString read = UnscrambleReply(bad);
    ASSERT_EQ(read.size(), 5);
    EXPECT_EQ(quint8(CodePage::ToCp1252(read.left(1))[0]), ScrambleTable()[7]);
    EXPECT_EQ(read.mid(1), "C=OK");
    // Without parameters there must be no trailing &.
    EXPECT_EQ(BuildCommand("PRUEF", ""), "CMD=PRUEF");
    EXPECT_EQ(BuildCommand("BILD", "Nr=42"), "CMD=BILD&Nr=42");
}

// --- against the test server ------------------------------------------------------------------

// What the server script does with a request: takes the bytes of the percent-decoded query
// (the start index, then the scrambled bytes) and unscrambles them.
QString ReadQuery(const QByteArray& query)
{
    // UnscrambleReply needs three characters per byte, but some bytes may arrive as plain
    // characters. Decoding first and then writing each byte as % and two digits restores the even
    // form. In the pattern the first % is literal and %1 is the placeholder.
    const QByteArray bytes = QByteArray::fromPercentEncoding(query);
    QString form;
    for (const char b : bytes)
        form += QStringLiteral("%%1").arg(quint8(b), 2, 16, QLatin1Char('0')).toUpper();
    return UnscrambleReply(form);
}

class HttpClient : public TOnlineTest {
protected:
    void SetUp() override
    {
        TOnlineTest::SetUp();
        SetServerSetting("Skript", server.Base() + "skript.php");
    }

    // The script: reads the scrambled query and answers with the given lines.
    void Script(const std::function<QString(const QString& query)>& answer)
    {
        // answer is captured by value, because the handler runs later, when the argument of Script
        // may be gone.
        server.Handler = [answer](const QByteArray& target) {
            const QByteArray query = target.mid(target.indexOf('?') + 1);
            TTestHttpServer::TResponse r;
            r.Body = ScrambleQuery(answer(ReadQuery(query))).toLatin1();
            return r;
        };
    }
};

TEST_F(HttpClient, PingIsAnsweredByTheScript)
{
    Script(
        [](const QString& query) { return query == "CMD=PRUEF" ? QString("RC=PRUEF\r\nZeit=12") : QString("RC=?"); });
    // Ping succeeds when the RC in the reply repeats the command; the further line is kept for the
    // caller.
    EXPECT_TRUE(HTTPClient().Ping());
    EXPECT_EQ(HTTPClient().ReplyLines(), QStringList({"RC=PRUEF", "Zeit=12"}));
    ASSERT_EQ(server.Requests.size(), 1);
    const QByteArray target = server.Requests[0];
    // Bytes that happen to be unreserved URL characters reach the server as themselves (URLs are
    // normalised that way); what counts is the query once it is decoded.
    EXPECT_TRUE(target.startsWith("/skript.php?"));
    EXPECT_EQ(ReadQuery(target.mid(target.indexOf('?') + 1)), "CMD=PRUEF");
    // 9 bytes of "CMD=PRUEF" and the start: 10 bytes once the query is decoded.
    EXPECT_EQ(QByteArray::fromPercentEncoding(target.mid(target.indexOf('?') + 1)).size(), 10);
}

TEST_F(HttpClient, RequestFailsQuietly)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"other echo", [&] { Script([](const QString&) { return QString("RC=ANDERS"); }); }},
        {"no key", [&] { Script([](const QString&) { return QString("XY=PRUEF"); }); }},
        {"key in lower case", [&] { Script([](const QString&) { return QString("rc=PRUEF"); }); }},
        {"not found", [&] { server.Handler = nullptr; }},
        {"garbage",
         [&] { server.Handler = [](const QByteArray&) {
                   // A good status is not enough: this body is not scrambled, so no matching RC
                   // comes out of it.
                   return TTestHttpServer::TResponse{200, "OK", "<html>"};
               }; }},
        {"no script address", [&] { SetServerSetting("Skript", ""); }},
        {"file address", [&] { SetServerSetting("Skript", "file:///etc/passwd"); }},
        {"no server", [&] { SetServerSetting("Skript", "http://127.0.0.1:1/skript.php"); }},
    };
    for (const Case& c : cases) {
        // Puts the address back, since the case before may have replaced it with a useless one. A
        // handler stays until another case replaces it, which does not matter to the last three,
        // as their requests never reach this server.
        SetServerSetting("Skript", server.Base() + "skript.php");
        c.prepare();
        EXPECT_FALSE(HTTPClient().Ping()) << c.name;
    }
}

TEST_F(HttpClient, GetStreamAndItsErrors)
{
    // The route is stored under the encoded path, because the client turns the blank into %20
    // before sending.
    server.Routes["/bilder/mein%20bild.png"] = {200, "OK", "0123456789AB"};
    server.Routes["/kurz.txt"] = {200, "OK", "0123456789"};
    QByteArray stream;
    EXPECT_TRUE(HTTPClient().GetStream(server.Base() + "bilder/mein bild.png", stream));
    EXPECT_EQ(stream, "0123456789AB");
    EXPECT_EQ(server.Requests.last(), "/bilder/mein%20bild.png");
    EXPECT_EQ(HTTPClient().TransferSize(), 12);

    EXPECT_FALSE(HTTPClient().GetStream(server.Base() + "kurz.txt", stream)); // 10 bytes are too few
    try {
        // Here the server has answered, so the error carries its status code and line. In the next
        // attempt no connection comes about, and the code is 0.
        HTTPClient().GetStream(server.Base() + "fehlt.png", stream);
        ADD_FAILURE() << "no error";
    } catch (const Http::EHttpError& e) {
        EXPECT_EQ(e.StatusCode(), 404);
        EXPECT_EQ(e.Message(), "HTTP/1.1 404 Not Found");
    }
    try {
        HTTPClient().GetStream("http://127.0.0.1:1/x", stream);
        ADD_FAILURE() << "no error";
    } catch (const Http::EHttpError& e) {
        EXPECT_EQ(e.StatusCode(), 0);
        EXPECT_EQ(e.Message(), "Der Server \"127.0.0.1\" hat die Verbindung abgelehnt.");
    }
    EXPECT_THROW(HTTPClient().GetStream("ftp://127.0.0.1/x", stream), Http::EHttpError);
}

TEST_F(HttpClient, BodiesAreLimited)
{
    server.Routes["/gross"] = {200, "OK", QByteArray(5000, 'x')};
    // The limit is inclusive: 5000 bytes pass a limit of 5000 and fail one of 4999.
    EXPECT_EQ(Http::Get(QUrl(server.Base() + "gross"), 5000).size(), 5000);
    try {
        Http::Get(QUrl(server.Base() + "gross"), 4999);
        ADD_FAILURE() << "no error";
    } catch (const Http::EHttpError& e) {
        EXPECT_EQ(e.Message(), "Die Antwort des Servers ist zu groß.");
    }
}

TEST_F(HttpClient, GetInflated)
{
    const QByteArray text = QByteArray("Thema Tiere ").repeated(50);
    server.Routes["/index.dat"] = {200, "OK", DeflateBytes(text, 9)};
    // Long enough to pass the length check that stops kurz.dat, so the error comes from unpacking.
    server.Routes["/kaputt.dat"] = {200, "OK", "kein zlib-Strom, nur Text"};
    server.Routes["/kurz.dat"] = {200, "OK", "0123"};
    // One byte more than may be unpacked. Zeros shrink to a small body, so it is the limit on the
    // unpacked size that stops it, not the size of the transfer.
    server.Routes["/bombe.dat"] = {200, "OK", DeflateBytes(QByteArray(THTTPClient::MaxInflatedBytes + 1, '\0'), 9)};
    QByteArray stream;
    EXPECT_TRUE(HTTPClient().GetInflated(server.Base() + "index.dat", stream));
    EXPECT_EQ(stream, text);
    stream = "unberührt";
    // A body that is too short gives false and leaves stream as it was, so a caller has to check
    // the result before using the bytes.
    EXPECT_FALSE(HTTPClient().GetInflated(server.Base() + "kurz.dat", stream));
    EXPECT_EQ(stream, "unberührt");
    EXPECT_THROW(HTTPClient().GetInflated(server.Base() + "kaputt.dat", stream), EZDecompressionError);
    EXPECT_THROW(HTTPClient().GetInflated(server.Base() + "bombe.dat", stream), EZDecompressionError);
}

TEST_F(HttpClient, ProgressWithAndWithoutAnnouncedSize)
{
    // The last value tells the server whether to announce the length of the body.
    server.Routes["/mit"] = {200, "OK", QByteArray(20000, 'a'), true};
    server.Routes["/ohne"] = {200, "OK", QByteArray(20000, 'b'), false};
    QByteArray stream;
    FrmStatus->ShowProgress("Download des Bildes ...", 100);
    EXPECT_TRUE(HTTPClient().GetStream(server.Base() + "mit", stream));
    EXPECT_EQ(FrmStatus->Position(), 100);
    // Back to 0; otherwise the 100 of the first download would still stand and the check for 0
    // below would fail.
    FrmStatus->ResetProgress(100);
    EXPECT_TRUE(HTTPClient().GetStream(server.Base() + "ohne", stream));
    EXPECT_EQ(stream.size(), 20000);
    // 0 means that the size was not announced, not that nothing came: 20000 bytes have arrived.
    EXPECT_EQ(HTTPClient().TransferSize(), 0);
    EXPECT_EQ(FrmStatus->Position(), 0); // no size, no percentage
    FrmStatus->HideStatus(true);
}

} // namespace
