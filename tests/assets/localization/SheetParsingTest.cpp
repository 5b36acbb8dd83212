/*
 * Pins down how sheet text becomes texts that can be looked up. The SheetTextTest cases check line
 * splitting and quote handling on their own, without a manager. The SheetParsingTest cases feed
 * rows straight to ParseSheet, then compare what GetText returns and, in several of them, the
 * exact log messages. Those tests clear the log right before the step they measure, because the
 * log capture belongs to the fixture and gathers messages from the whole test.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "assets/localization/SheetText.h"
#include "tests/assets/localization/LocalizationTestSupport.h"

using namespace loctest;
using vantor::core::SheetText;
using platform::LogLevel;

namespace {

using Rows = std::vector<std::string>;

TEST(SheetTextTest, LinesEndAtAnyLineEnd) {
    // A carriage return followed by a line feed counts as one line end. A line end closes a line
    // and does not open another, so a lone line feed gives one empty line while empty text gives
    // none.
    const std::pair<std::string, Rows> cases[] = {
        {"a\r\nb\nc\rd\n", {"a", "b", "c", "d"}},
        {"", {}},
        {"a\n\nb", {"a", "", "b"}},
        {"last\r\n", {"last"}},
        {"\n", {""}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(SheetText::SplitLines(text), lines) << text;
}

TEST(SheetTextTest, CsvRecordsSpanLinesOnlyWhileAQuoteIsOpen) {
    using Records = std::vector<Rows>;
    struct Case {
        const char* what;
        Rows lines;
        Records records;
    };
    // A quote opens a quoted cell only at the start of the cell, which is why the first cell a"
    // keeps its mark. When the last line closes them all, three lines form one record: the second
    // cell runs from the first line's b to the second line's a, and the third from the second
    // line's b to c. An empty line is still a record with one empty cell.
    const Case cases[] = {
        {"quoted line end", {"a,\"b", "c\"", "d"}, {{"a", "b\nc"}, {"d"}}},
        {"unclosed quote reads its line alone", {"k,\"open", "x,y"}, {{"k", "\"open"}, {"x", "y"}}},
        // Each line opens a quote that the next one closes and opens again: no record ever closes,
        // so every line stands alone.
        {"every line opens a quote",
         {"a\",\"b", "a\",\"b", "a\",\"b"},
         {{"a\"", "\"b"}, {"a\"", "\"b"}, {"a\"", "\"b"}}},
        {"the last line closes them all", {"a\",\"b", "a\",\"b", "c\""}, {{"a\"", "b\na", "b\nc"}}},
        {"doubled quotes and text after the closing quote", {"\"x\"\"y\"z,\"\""}, {{"x\"yz", ""}}},
        {"empty lines", {"", ","}, {{""}, {"", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheetText::RowReader reader(c.lines, ',');
        Records read;
        while (!reader.AtEnd()) read.push_back(reader.Next());
        EXPECT_EQ(read, c.records);
    }
}

TEST(SheetTextTest, AQuoteThatNeverClosesCostsTimeLinearInTheSheet) {
    // A stray quote followed by 100,000 lines, and 50,000 lines that each open a quote: read line by
    // line again for every record, either would take hours.
    Rows stray{"KEY,English", "\"x"};
    for (int i = 0; i < 100000; ++i) stray.push_back("k" + std::to_string(i) + ",text");
    Rows opening(50000, "a\",\"b");
    for (const Rows* lines : {&stray, &opening}) {
        // The steady clock never runs backwards, so a change of the system time cannot spoil the
        // measurement.
        const auto began = std::chrono::steady_clock::now();
        SheetText::RowReader reader(*lines, ',');
        size_t records = 0;
        for (; !reader.AtEnd(); ++records) reader.Next();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        // No quote closes in either sheet, so each line must come back as its own record: 100,002
        // for the stray quote, counting the header and the quote's line, and 50,000 for the other.
        EXPECT_EQ(records, lines->size());
        EXPECT_LT(seconds, 3.0);
    }
}

class SheetParsingTest : public LocalizationFixture {};

TEST_F(SheetParsingTest, LookupFallbackAndFormatting) {
    auto manager = NewManager({});
    manager->ParseSheet({"KEY\tEnglish\tGerman", "#days\t{0} days\t{0} Tage", "k\tonly en\t", "fmt\t{1} x\t{1} x"}, '\t',
                        "Main");
    manager->SetLanguage(DeviceLanguage::German);

    EXPECT_EQ(manager->GetText("#days", {3}), "3 Tage");
    // The key is trimmed before the lookup, and without arguments the placeholder stays in the
    // text.
    EXPECT_EQ(manager->GetText("  #days "), "{0} Tage");
    // An empty key gives a fixed marker text, whereas an unknown key comes back as itself,
    // trimmed.
    EXPECT_EQ(manager->GetText(""), "#empty_localization_key");
    EXPECT_EQ(manager->GetText(" unknown\t"), "unknown");

    log->Clear();
    EXPECT_EQ(manager->GetText("k"), "only en");
    EXPECT_EQ(manager->GetText("k"), "only en");
    // Two lookups leave a single pair of warnings, so a missing translation is reported once for
    // the key and not on every call.
    EXPECT_EQ(log->Messages(LogLevel::Warning),
              (Rows{"Localization key <b>k</b> for <b>German</b> is not localized!", "Using default language for key <b>k</b>!"}));

    log->Clear();
    // One argument fills only index 0, so {1} has nothing to take. The text is returned
    // unformatted and the error goes to the log.
    EXPECT_EQ(manager->GetText("fmt", {1}), "{1} x");
    EXPECT_EQ(log->Messages(LogLevel::Error), (Rows{"Invalid format for localization key fmt!"}));
}

TEST_F(SheetParsingTest, DebugLogOffKeepsWarningsAndFormatErrorsQuiet) {
    log->Clear();
    // The config is built by hand because NewManager turns the debug log on. The unknown language,
    // the bad format and the missing key would each be a reason to log, and here none of them may
    // leave an entry.
    auto config = std::make_shared<LocalizationConfig>();
    LocalizationManager manager(config);
    manager.ParseSheet({"KEY\tEnglish\tKlingon", "fmt\t{1}\tx"}, '\t', "Main");
    EXPECT_EQ(manager.GetText("fmt", {1}), "{1}");
    EXPECT_EQ(manager.GetText("missing"), "missing");
    for (const auto& e : log->Entries()) ADD_FAILURE() << e.message;
}

TEST_F(SheetParsingTest, CellsQuotesAndWhiteSpace) {
    struct Case {
        const char* what;
        char separator;
        Rows rows;
        std::string key;
        std::string text;  // English
    };
    // English is the language read in each case. Quotes have a meaning only with the comma
    // separator; with tabs they are ordinary text. Keys and header cells lose surrounding white
    // space, but texts keep theirs. An empty cell does not claim its key: in the case with an
    // empty first cell, English for k is still open when the second row offers "second".
    const Case cases[] = {
        {"csv quoted comma", ',', {"KEY,English", "greet,\"Hello, world\""}, "greet", "Hello, world"},
        {"csv doubled quote", ',', {"KEY,English", "q,\"Say \"\"hi\"\"\""}, "q", "Say \"hi\""},
        {"csv quoted line end", ',', {"KEY,English", "ml,\"one", "two\"", "after,A"}, "ml", "one\ntwo"},
        {"csv row after a quoted line end", ',', {"KEY,English", "ml,\"one", "two\"", "after,A"}, "after", "A"},
        {"csv unclosed quote stands as written", ',', {"KEY,English", "u,\"open"}, "u", "\"open"},
        {"tsv quotes are text", '\t', {"KEY\tEnglish", "q\t\"quoted\""}, "q", "\"quoted\""},
        {"tsv comma is text", '\t', {"KEY\tEnglish", "c\ta, b"}, "c", "a, b"},
        {"key trimmed with the wide white-space set", '\t', {"KEY\tEnglish", "\xC2\xA0 key \xE3\x80\x80\tText"}, "key", "Text"},
        {"text kept as it stands", '\t', {"KEY\tEnglish", "k\t  spaced  "}, "k", "  spaced  "},
        {"no-break space and carriage return in a header cell", '\t', {"KEY\tEnglish\xC2\xA0\r", "k\tT"}, "k", "T"},
        {"byte-order mark before the header", '\t', {"\xEF\xBB\xBFKEY\tEnglish", "k\tT"}, "k", "T"},
        {"first row wins", '\t', {"KEY\tEnglish", "k\tfirst", "k\tsecond"}, "k", "first"},
        {"empty first cell lets the second in", '\t', {"KEY\tEnglish\tGerman", "k\t\tDE", "k\tsecond\tDE2"}, "k", "second"},
        {"row of one cell skipped", '\t', {"KEY\tEnglish", "lonely", "k\tT"}, "k", "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager for each case matters because several cases reuse the key k, and the first
        // text stored for a key wins.
        auto manager = NewManager({});
        manager->ParseSheet(c.rows, c.separator, "Main");
        EXPECT_EQ(manager->GetText(c.key), c.text);
    }
}

TEST_F(SheetParsingTest, DuplicateKeysKeepTheFirstTextPerLanguage) {
    auto manager = NewManager({});
    // The first row claims only German, since its English cell is empty. The second row therefore
    // supplies EN, while its DE2 comes too late and is dropped.
    manager->ParseSheet({"KEY\tEnglish\tGerman", "k\t\tDE", "k\tEN\tDE2"}, '\t', "Main");
    manager->SetLanguage(DeviceLanguage::German);
    EXPECT_EQ(manager->GetText("k"), "DE");
    manager->SetLanguage(DeviceLanguage::English);
    EXPECT_EQ(manager->GetText("k"), "EN");
}

TEST_F(SheetParsingTest, MalformedSheetsAreReported) {
    {
        auto manager = NewManager({});
        manager->ParseSheet({}, '\t', "Main");
        EXPECT_EQ(log->Messages(LogLevel::Error), (Rows{"Invalid google sheet!"}));
    }
    {
        log->Clear();
        auto manager = NewManager({});
        manager->ParseSheet({"KEY\tKlingon\tEnglish", "a\tx\tA", "b\ty\tB"}, '\t', "Main");
        // The sheet has two data rows and the unknown language is reported twice. The English
        // column beside it still loads, so b can be read.
        EXPECT_EQ(log->Messages(LogLevel::Error), (Rows{"Cannot parse language Klingon", "Cannot parse language Klingon"}));
        EXPECT_EQ(manager->GetText("b"), "B");
    }
    {
        // A row wider than the header is reported and read up to the header's width; later rows stay.
        log->Clear();
        auto manager = NewManager({});
        manager->ParseSheet({"KEY,English", "a,one, two", "b,B"}, ',', "Main");
        // The text after the second comma is a cell of its own, so the row splits into a, one and
        // " two". The header counts as row 1, which makes this row 2.
        const Rows errors = log->Messages(LogLevel::Error);
        // Fatal on purpose, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this compares the
        // prefix and leaves the rest of the message free.
        EXPECT_EQ(errors[0].rfind("LocalizationManager: Error while parsing Main: row 2 has 3 cells", 0), 0u) << errors[0];
        EXPECT_EQ(manager->GetText("a"), "one");
        EXPECT_EQ(manager->GetText("b"), "B");
    }
}

TEST_F(SheetParsingTest, LanguageWithoutTableFallsBackToTheDefault) {
    auto manager = NewManager({});
    manager->ParseSheet({"KEY\tEnglish", "k\tEN"}, '\t', "Main");
    manager->SetLanguage(DeviceLanguage::Japanese);
    // Cleared after the switch of language, so that only messages from the lookup are compared.
    // With no Japanese column at all, the warning names the language and not the key.
    log->Clear();
    EXPECT_EQ(manager->GetText("k"), "EN");
    EXPECT_EQ(log->Messages(LogLevel::Warning),
              (Rows{"Japanese is not localized!", "Using default language for key <b>k</b>!"}));
}

}  // namespace
