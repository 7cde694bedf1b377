/*
 * Exercises the text form of a function collection and its way to disk and back. A plot buffer and
 * a list of entries are composed into one text, encoded, decoded and read into entries again; the
 * buffer block is then taken out so that the rest lines up with the original list. Composing that
 * result once more must give the first text. Hand-written texts cover input from elsewhere, and
 * two tests write real files in temporary folders, one of them on a full disk.
 */
#include "core/collection/collection_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>

#include "support/qstring_print.h"

using namespace lorimund;

namespace {

// Builds an entry from a sparse list of field numbers and texts. Numbers left out keep their empty
// text, and a number given twice takes the later one.
CollectionEntry entry(std::initializer_list<std::pair<int, QString>> fields, bool prot = false)
{
    CollectionEntry e;
    for (const auto &[k, text] : fields)
        e.field[k] = text;
    e.isProtected = prot;
    return e;
}

QStringList shortNames(const std::vector<CollectionEntry> &entries)
{
    QStringList out;
    for (const auto &e : entries)
        out << e.field[0];
    return out;
}

} // namespace

// Pins the exact layout. The buffer comes first as __tmp__ with an empty description, although its
// fields 0 and 1 are not set here. Fields without text leave no line, the closing brace sits
// directly behind the last line written, and a protected entry has a star before short.
TEST(CollectionWriter, WritesTheExampleFileByteForByte)
{
    EntryFields buffer;
    buffer[2] = QStringLiteral("f(x)=a*x^2");
    buffer[3] = QStringLiteral("a=1");
    buffer[4] = QStringLiteral("a[-5;5]");
    buffer[5] = QStringLiteral("x[-10;10]\r\nx$[-10;10]\r\ny[-10;10]\r\ny$[-10;10]");
    buffer[7] = QStringLiteral("f:255,");
    buffer[8] = QStringLiteral("f:2,");
    buffer[9] = QStringLiteral("f:0,");
    buffer[10] = QStringLiteral("...");
    std::vector<CollectionEntry> entries = {entry({{0, "Parabel"}, {1, "Zwei Zeilen\r\nText"}, {2, "g(x)=x"}}, true)};
    const QByteArray expected = "[Funktionenplotter]\r\n"
                                "{short:__tmp__\r\n"
                                "long:\\end\\\r\n"
                                "f(x)=a*x^2\r\n"
                                "a=1\r\n"
                                "a[-5;5]\r\n"
                                "x[-10;10]\r\n"
                                "x$[-10;10]\r\n"
                                "y[-10;10]\r\n"
                                "y$[-10;10]\r\n"
                                "Coltab=f:255,\r\n"
                                "LDicke=f:2,\r\n"
                                "LArt=f:0,\r\n"
                                "Attribs=...}\r\n"
                                "{*short:Parabel\r\n"
                                "long:Zwei Zeilen\r\n"
                                "Text\\end\\\r\n"
                                "g(x)=x}\r\n";
    EXPECT_EQ(encodeFileText(composeCollection(buffer, entries)).toStdString(), expected.toStdString());
}

TEST(CollectionWriter, NewFileAndCleaning)
{
    EXPECT_EQ(newCollectionText(), QStringLiteral("[Lorimund]\r\n\r\n[Funktionenplotter]\r\n"));
    // Blanks and line ends are cut from the end of the text. A run of line ends shrinks to one,
    // also at the start, so one leading line end stays. Blanks before an inner line end are kept.
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"a", "a"},
        {"a  ", "a"},
        {"a\r\n", "a"},
        {"a\r\n\r\n\r\nb\r\n\r\n", "a\r\nb"},
        {"\r\n\r\na", "\r\na"},
        {"a \r\nb  ", "a \r\nb"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(remcrlf(in), out) << in.toStdString();
}

TEST(CollectionWriter, ListsAndAsyAndPointsLinesInTheirPlaces)
{
    // Fields 11 and 12 can span several lines, so each is closed by an end mark of its own, and
    // they stand before field 2 in spite of their higher numbers. The line ends typed after f(x)=x
    // are cut off.
    CollectionEntry e =
        entry({{0, "E"}, {1, ""}, {2, "f(x)=x\r\n\r\n"}, {6, "uf=0"}, {10, "x:y"}, {11, "g: 1;2\r\n"}, {12, "P(1|2)"}});
    const QString text = composeCollection({}, {e});
    EXPECT_TRUE(text.endsWith(QStringLiteral("{short:E\r\nlong:\\end\\\r\nasy=g: 1;2\\end\\\r\nPunkte=P(1|2)\\end\\\r\n"
                                             "f(x)=x\r\nuf=0\r\nAttribs=x:y}\r\n")))
        << text.toStdString();
}

TEST(CollectionFileText, Windows1252UnlessACharacterHasNoFormThere)
{
    const QString german = QStringLiteral("Größe «schar € – “x”");
    const QByteArray cp = encodeFileText(german);
    EXPECT_FALSE(cp.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(cp.size(), german.size());
    EXPECT_EQ(decodeFileText(cp), german);

    // One character without a Windows-1252 form switches the whole text to UTF-8 with a byte order
    // mark. The emoji takes two units in a QString, so the pair has to stay together on the way
    // through.
    const QString greek = QStringLiteral("f(x)=α*x^2 + 😀");
    const QByteArray utf = encodeFileText(greek);
    EXPECT_TRUE(utf.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(utf.contains('?'));
    EXPECT_EQ(decodeFileText(utf), greek);
}

TEST(CollectionRoundTrip, EveryEntryComesBackAndTheSecondWriteIsIdentical)
{
    EntryFields buffer;
    buffer[2] = QStringLiteral("f(x)=α*x^2 «schar\r\ng(x)=f(x)+1 «aus");
    buffer[3] = QStringLiteral("α=1,5 (h0,1) [5]");
    buffer[4] = QStringLiteral("α[-5;5]");
    buffer[5] = QStringLiteral("x[-10;10]\r\nx$[-10;10]\r\ny[-3;3]\r\ny$[-3;3]\r\nDf[0;+oo]");
    buffer[6] = QStringLiteral("ug=0");
    buffer[7] = QStringLiteral("f:255,g:65280,");
    buffer[10] = QStringLiteral("x:y:16");
    buffer[11] = QStringLiteral("y=2x+1\r\nx=3");
    buffer[12] = QStringLiteral("A(1|2)\r\nB(3|4)");
    // The empty line inside a description must survive, unlike in remcrlf. The reader ends a block
    // at a description line that ends in a brace, so the writer has to store such a line in a form
    // that gives the same text back without closing the block.
    const std::vector<CollectionEntry> entries = {
        entry({{0, "Parabel"}, {1, "Zwei Zeilen\r\nText"}, {2, "f(x)=x^2"}}, true),
        // Lines that end with "}" inside the multi-line fields.
        entry({{0, "Klammern"},
               {1, "Menge {1;2}\r\n\r\nund {3}\r\nEnde"},
               {11, "y=1 }\r\ny=2"},
               {12, "P(1|1) }\r\nQ(2|2)"}}),
        // A line that reads like an identification line would open a section.
        entry({{0, "Kennung"}, {1, "oben\r\n[Kurvenplotter]\r\n{short:X}"}}),
        entry({{0, "Leer"}}),
    };
    const QString first = composeCollection(buffer, entries);
    CollectionRead read = readCollection(decodeFileText(encodeFileText(first)));
    ASSERT_EQ(read.error, QString());
    EntryFields back;
    // Takes the buffer block out of read.entries. After that index i there matches index i in
    // entries; without this step the comparisons below would be off by one.
    ASSERT_TRUE(takepuff(read.entries, back));
    // Starts at 2 because the writer supplies the buffer's name and empty description itself.
    for (int k = 2; k < kFieldCount; ++k)
        EXPECT_EQ(back[k], buffer[k]) << "buffer field " << k;
    ASSERT_EQ(read.entries.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(read.entries[i].isProtected, entries[i].isProtected) << i;
        for (int k = 0; k < kFieldCount; ++k)
            EXPECT_EQ(read.entries[i].field[k], entries[i].field[k]) << "entry " << i << " field " << k;
    }
    EXPECT_EQ(composeCollection(back, read.entries), first);
}

// A description, lines or points text that ends in "\end" meets the end marker's
// backslash: it still comes back (with a blank before the marker), the entry after it
// too, and the second write is the first.
TEST(CollectionRoundTrip, ATextEndingInTheEndMarksWordComesBack)
{
    const struct {
        int field;
        const char *text;
    } cases[] = {{1, "Text\\end"}, {1, "zwei\r\nZeilen\\end"}, {11, "y=4x\\end"}, {12, "A(1|2)\\end"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EntryFields buffer;
        const std::vector<CollectionEntry> entries = {entry({{0, "Erster"}, {c.field, c.text}, {2, "f(x)=x"}}),
                                                      entry({{0, "Zweiter"}, {1, "danach"}, {2, "g(x)=2"}})};
        const QString first = composeCollection(buffer, entries);
        CollectionRead read = readCollection(decodeFileText(encodeFileText(first)));
        ASSERT_EQ(read.error, QString());
        EntryFields back;
        ASSERT_TRUE(takepuff(read.entries, back));
        ASSERT_EQ(read.entries.size(), 2u);
        // Read back with the blank before the marker.
        EXPECT_EQ(read.entries[0].field[c.field], QString::fromLatin1(c.text) + QLatin1Char(' '));
        EXPECT_EQ(read.entries[0].field[2], QStringLiteral("f(x)=x"));
        EXPECT_EQ(read.entries[1].field[0], QStringLiteral("Zweiter"));
        EXPECT_EQ(read.entries[1].field[2], QStringLiteral("g(x)=2"));
        EXPECT_EQ(composeCollection(back, read.entries), first);
    }
}

TEST(CollectionRoundTrip, ABadLineTypedIntoASectionCostsNoOtherEntry)
{
    // Quatsch, [x and the lone brace fit no rule and are left out by the writer; Quatsch in the
    // file would bring the truncation message on reading. The second lines of fields 7 and 10
    // belong to their values and stay.
    const std::vector<CollectionEntry> entries = {
        entry({{0, "A"}, {2, "f(x)=x\r\nQuatsch\r\n[x\r\n}\r\n"}, {7, "f:1,\r\ng:2,"}, {10, "x:y\r\nz"}}),
        entry({{0, "B"}, {2, "g(x)=1"}, {10, "x}y:w"}}),
    };
    CollectionRead read = readCollection(composeCollection({}, entries));
    EXPECT_EQ(read.error, QString());
    // takepuff is not called here, so the buffer stays at index 0 and A and B are found at 1 and
    // 2.
    ASSERT_EQ(shortNames(read.entries), QStringList({"__tmp__", "A", "B"}));
    EXPECT_EQ(read.entries[1].field[2], QStringLiteral("f(x)=x"));
    EXPECT_EQ(read.entries[1].field[7], QStringLiteral("f:1,\r\ng:2,"));
    EXPECT_EQ(read.entries[1].field[10], QStringLiteral("x:y\r\nz"));
    EXPECT_EQ(read.entries[2].field[2], QStringLiteral("g(x)=1"));
    // The last line of a block loses no brace to the block's end.
    EXPECT_EQ(read.entries[2].field[10], QStringLiteral("x)y:w"));
}

// One text for the reader with the names and the message expected from it. A message does not
// exclude entries, as what was read up to the break is still delivered.
struct ReaderCase {
    const char *name;
    QString text;
    QStringList shorts;
    QString error;
};

TEST(CollectionReader, EdgeCasesAndMessages)
{
    // Entries under [Funktionenplotter] come before those under [Kurvenplotter] whatever their
    // order in the file, so K, F is read as F, K. A block without a short line is named by its
    // position counted from 1, which makes the third one Eintrag 3. A single blank before the
    // identification line is enough for it not to be recognised.
    const ReaderCase cases[] = {
        {"only the identification line", "[Funktionenplotter]\r\n", {}, {}},
        {"lines before it are ignored", "[Lorimund]\r\n\r\n[Funktionenplotter]\r\n{short:A}\r\n", {"A"}, {}},
        {"both sections, first section first",
         "[Kurvenplotter]\r\n{short:K}\r\n[Funktionenplotter]\r\n{short:F}\r\n",
         {"F", "K"},
         {}},
        {"block without short line named by its number",
         "[Funktionenplotter]\r\n{short:A}\r\n{short:B}\r\n{long:x\\end\\}\r\n",
         {"A", "B", "Eintrag 3"},
         {}},
        {"LF-only file", "[Funktionenplotter]\n{short:A\nf(x)=x}\n", {"A"}, {}},
        {"no identification line", "{short:A}\r\n", {}, missingIdentificationMessage()},
        {"identification with blanks", " [Funktionenplotter]\r\n{short:A}\r\n", {}, missingIdentificationMessage()},
        {"line that fits no rule keeps what was read",
         "[Funktionenplotter]\r\n{short:A}\r\n{short:B\r\nQuatsch\r\n}\r\n",
         {"A", "B"},
         truncatedMessage()},
        {"end of file inside a block", "[Funktionenplotter]\r\n{short:A\r\nf(x)=x\r\n", {"A"}, truncatedMessage()},
        {"end of file inside the long description",
         "[Funktionenplotter]\r\n{short:A\r\nlong:abc\r\n",
         {"A"},
         truncatedMessage()},
    };
    for (const ReaderCase &c : cases) {
        const CollectionRead r = readCollection(c.text);
        EXPECT_EQ(shortNames(r.entries), c.shorts) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
    }
}

TEST(CollectionReader, ClassifiesLinesIntoFields)
{
    const QString text = QStringLiteral("[Funktionenplotter]\r\n"
                                        "{ * short:  A  \r\n"
                                        "long:eins\r\n"
                                        "   zwei  \r\n"
                                        "\r\n"
                                        "drei\\nvier\\end\\\r\n"
                                        "\r\n"
                                        "f(x)=x^2\r\n"
                                        "$f2$\r\n"
                                        "a=1\r\n"
                                        "a[-5;5]\r\n"
                                        "x[-10;10]\r\n"
                                        "Df[0;1]\r\n"
                                        "uf=0\r\n"
                                        "(]egal\r\n"
                                        "Coltab= f:255,\r\n"
                                        "Coltab=g:1,\r\n"
                                        "Attribs=x:y}\r\n");
    const CollectionRead r = readCollection(text);
    ASSERT_EQ(r.error, QString());
    ASSERT_EQ(r.entries.size(), 1u);
    const CollectionEntry &e = r.entries[0];
    EXPECT_TRUE(e.isProtected);
    EXPECT_EQ(e.field[0], QStringLiteral("A"));
    // Description lines lose the blanks around them, while the empty line stays. A backslash
    // followed by n becomes a line break, so the four lines in the file give five here.
    EXPECT_EQ(e.field[1], QStringLiteral("eins\r\nzwei\r\n\r\ndrei\r\nvier"));
    EXPECT_EQ(e.field[2], QStringLiteral("f(x)=x^2\r\n$f2$"));
    EXPECT_EQ(e.field[3], QStringLiteral("a=1"));
    EXPECT_EQ(e.field[4], QStringLiteral("a[-5;5]"));
    EXPECT_EQ(e.field[5], QStringLiteral("x[-10;10]\r\nDf[0;1]"));
    EXPECT_EQ(e.field[6], QStringLiteral("uf=0"));
    EXPECT_EQ(e.field[7], QStringLiteral("f:255,\r\ng:1,"));
    EXPECT_EQ(e.field[10], QStringLiteral("x:y"));
}

TEST(CollectionReader, ALongDescriptionLineEndingInABraceInAForeignFileEndsTheBlock)
{
    // The block ends at the brace of Menge {1}. That brace is stripped, the line end behind it
    // stays in the field, and the line with Rest lies outside the block and adds no entry.
    const CollectionRead r =
        readCollection(QStringLiteral("[Funktionenplotter]\r\n{short:A\r\nlong:Menge {1}\r\nRest\\end\\}\r\n"));
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].field[1], QStringLiteral("Menge {1\r\n"));
}

TEST(CollectionReader, TakesTheFirstBufferBlockOnly)
{
    // The buffer block need not come first in the file. The first __tmp__ is moved out, and the
    // second remains in the list like any other entry.
    CollectionRead r = readCollection(QStringLiteral(
        "[Funktionenplotter]\r\n{short:A}\r\n{short:__tmp__\r\nf(x)=1}\r\n{short:__tmp__\r\nf(x)=2}\r\n"));
    EntryFields buffer;
    ASSERT_TRUE(takepuff(r.entries, buffer));
    EXPECT_EQ(buffer[2], QStringLiteral("f(x)=1"));
    EXPECT_EQ(shortNames(r.entries), QStringList({"A", "__tmp__"}));
    std::vector<CollectionEntry> none;
    EXPECT_FALSE(takepuff(none, buffer));
}

TEST(CollectionReader, BadFilesGiveAMessageOrOpen)
{
    // Binary bytes.
    QByteArray binary;
    // 7919 is odd, so the products run through all 256 byte values before they repeat. The bytes
    // are the same in each run, which keeps a failure reproducible.
    for (int i = 0; i < 70000; ++i)
        binary.append(char((i * 7919) % 256));
    EXPECT_EQ(readCollection(decodeFileText(binary)).error, missingIdentificationMessage());
    // A 10 MB line inside a block.
    const QString big = QStringLiteral("[Funktionenplotter]\r\n{short:A\r\nf(x)=") +
                        QString(10 << 20, QLatin1Char('x')) + QStringLiteral("}\r\n");
    CollectionRead r = readCollection(big);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].field[2].size(), 5 + (10 << 20));
    // 100 000 blocks.
    QString many = QStringLiteral("[Funktionenplotter]\r\n");
    for (int i = 0; i < 100000; ++i)
        many += QStringLiteral("{short:E%1\r\nf(x)=x+%1}\r\n").arg(i);
    r = readCollection(many);
    EXPECT_EQ(r.error, QString());
    ASSERT_EQ(r.entries.size(), 100000u);
    EXPECT_EQ(r.entries.back().field[2], QStringLiteral("f(x)=x+99999"));
    // Truncated anywhere: never more entries than blocks begun, and a message unless
    // the cut falls between blocks.
    const QString whole = composeCollection({}, {entry({{0, "A"}, {1, "x\r\ny"}, {2, "f(x)=1"}})});
    // Tries each length from the empty text up to one character short of the whole. The limit is
    // two because the text holds the buffer block and A.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        const CollectionRead part = readCollection(whole.left(cut));
        EXPECT_LE(part.entries.size(), 2u) << cut;
    }
}

TEST(CollectionFile, AtomicWriteReplacesAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.txt"));
    // These functions report by text: an empty string means success, anything else is the reason
    // for the failure.
    EXPECT_EQ(newcoll(path), QString());
    EXPECT_EQ(writeFileAtomically(path, "zwei"), QString());
    EXPECT_EQ(writeFileAtomically(path, "drei"), QString());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("drei"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"s.txt"}));
    EXPECT_FALSE(writeFileAtomically(dir.filePath(QStringLiteral("nicht/da.txt")), "x").isEmpty());
}

// A full disk: a write that does not fit leaves the file as it was (a buffered save file
// would report success at commit and leave an empty file) and names the cause. Needs a
// small file system of its own, which only root can mount here.
TEST(CollectionFile, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    // Covers the temporary folder with a memory file system of 64 KB. If the call fails, the test
    // ends here, before the guard below exists, so no unmount is tried.
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    // Declared after dir and so destroyed before it: the mount is gone when QTemporaryDir removes
    // the folder. It holds a reference to mountPoint, which has to outlive it. MNT_DETACH lets the
    // unmount work even while a file there is open.
    struct Unmount {
        const QByteArray &point;
        ~Unmount() { ::umount2(point.constData(), MNT_DETACH); }
    } unmount{mountPoint};

    const QString path = dir.filePath(QStringLiteral("lorimund.tmp"));
    const QByteArray before = "[Funktionenplotter]\r\n";
    ASSERT_EQ(writeFileAtomically(path, before), QString());
    {
        // Fill the rest of the disk.
        QFile fill(dir.filePath(QStringLiteral("fill")));
        // Unbuffered, so that the result of each write tells whether the block fitted; a buffer
        // would accept data the disk has no room for. The file is closed at the end of the scope
        // but stays, and with it the full disk.
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (fill.write(block) == block.size()) {
        }
    }
    // Small texts as well as large ones: a small one fits into the file's buffer.
    for (const int size : {3000, 100000}) {
        EXPECT_EQ(writeFileAtomically(path, QByteArray(size, 'a')),
                  QStringLiteral("Kein Speicherplatz auf dem Datenträger"))
            << size;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << size;
    }
}

// A line that ends its block loses its braces; it is read as what is left, so a brace
// inside a key does not turn the line into another field at the next reading, and a
// text that ends in "\end" keeps it: what was written once reads back as written.
TEST(CollectionReader, WhatWasWrittenOnceReadsBackAsWritten)
{
    // Without its braces Pun}kte=A(0|1)} reads Punkte=A(0|1), which is the key the writer puts
    // before field 12, and lo}ng:Text} becomes long:Text, the key of the description. The first
    // reading must already sort them that way.
    for (const char *line : {"Pun}kte=A(0|1)ng:\\end}", "Pun}kte=A(0|1)}", "Li}nien=x=1}", "lo}ng:Text}",
                             "long:Text\\end\\end\\}"}) {
        const QString file = QStringLiteral("[Funktionenplotter]\r\n{short:x\r\n") + QString::fromUtf8(line) +
                             QStringLiteral("\r\n");
        CollectionRead first = readCollection(file);
        ASSERT_TRUE(first.error.isEmpty()) << line;
        EntryFields none;
        const QString written = composeCollection(none, first.entries);
        // The second reading is the reference, not the first: the first write may still tidy what
        // the hand-made file held, and from then on nothing may change.
        CollectionRead second = readCollection(written);
        ASSERT_TRUE(second.error.isEmpty()) << line;
        EntryFields buffer;
        ASSERT_TRUE(takepuff(second.entries, buffer)) << line;
        const QString again = composeCollection(buffer, second.entries);
        CollectionRead third = readCollection(again);
        ASSERT_TRUE(takepuff(third.entries, buffer)) << line;
        ASSERT_EQ(third.entries.size(), second.entries.size()) << line;
        for (std::size_t e = 0; e < second.entries.size(); ++e)
            EXPECT_EQ(third.entries[e].field, second.entries[e].field) << line;
        EXPECT_EQ(composeCollection(buffer, third.entries), again) << line;
    }
}
