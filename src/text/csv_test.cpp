// CSV fields and records, RFC 4180.
#include "text/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

// Every complete record of text, and where the last one ended.
std::vector<Fields> records(const std::string& text, std::size_t* end = nullptr) {
  std::vector<Fields> out;
  std::size_t at = 0;
  for (Fields f; csv::next_record(text, at, f);) out.push_back(f);
  if (end) *end = at;
  return out;
}

TEST(CsvField, QuotesOnlyWhatMustBeQuotedUnlessAsked) {
  const struct {
    std::string text;
    bool quote;
    std::string want;
  } cases[] = {
      {"r1.r", false, "r1.r"},
      {"r1.r", true, "\"r1.r\""},
      {"", true, "\"\""},
      {"a,b.r", false, "\"a,b.r\""},
      {"say \"hi\".r", false, "\"say \"\"hi\"\".r\""},
      {"two\nlines", false, "\"two\nlines\""},
      {"cr\r", false, "\"cr\r\""},
      {"\xe8\xff.r", false, "\xe8\xff.r"},
  };
  for (const auto& c : cases) EXPECT_EQ(csv::field(c.text, c.quote), c.want) << c.text;
}

TEST(CsvRecord, EveryFieldComesBackAsWritten) {
  const Fields written = {"", "plain", "a,b", "\"q\"", "line\r\nend", " blanks ", "\xe8\x01\x7f"};
  std::string text;
  for (std::size_t i = 0; i < written.size(); ++i) text += (i ? "," : "") + csv::field(written[i], i % 2 == 0);
  text += csv::kLineEnd;
  text += text;
  std::size_t end = 0;
  EXPECT_EQ(records(text, &end), (std::vector<Fields>{written, written}));
  EXPECT_EQ(end, text.size());
}

TEST(CsvRecord, LineEndsAndEmptyFields) {
  EXPECT_EQ(records("a,b\nc\r\n,\r\n"), (std::vector<Fields>{{"a", "b"}, {"c"}, {"", ""}}));
  // A CR that is not before an LF is data; one after a closing quote ends
  // nothing either.
  EXPECT_EQ(records("a\rb\n\"x\"\r\n"), (std::vector<Fields>{{"a\rb"}, {"x"}}));
  // A stray quote opens a quoted stretch, as Python's csv module reads it.
  EXPECT_EQ(records("ab\"c,d\"e\n"), (std::vector<Fields>{{"abc,de"}}));
}

TEST(CsvRecord, QuotedFieldsLineEndsAndATornLastRecord) {
  const std::string text = "a,\"b,c\",\"say \"\"hi\"\"\"\r\n\"two\nlines\",,x\nlast,torn";
  std::size_t end = 0;
  EXPECT_EQ(records(text, &end), (std::vector<Fields>{{"a", "b,c", "say \"hi\""}, {"two\nlines", "", "x"}}));
  EXPECT_EQ(end, text.find("last"));
  // A line end inside quotes does not end the record: still torn.
  EXPECT_TRUE(records("a,\"open\n", &end).empty());
  EXPECT_EQ(end, 0u);
  // A CR without its LF ends nothing either.
  EXPECT_TRUE(records("a,b\r").empty());
}

TEST(CsvRecord, ATornLastRecordIsNotARecord) {
  const std::string whole = "h1,h2\r\n\"r,1\",2\r\n";
  // Cut anywhere inside the second record: its line end missing whole or in
  // part, or the text ending inside its quotes.
  for (std::size_t cut = 7; cut < whole.size(); ++cut) {
    std::size_t end = 0;
    EXPECT_EQ(records(whole.substr(0, cut), &end), (std::vector<Fields>{{"h1", "h2"}})) << cut;
    EXPECT_EQ(end, 7u) << cut;
  }
  // A line end inside quotes does not end the record.
  std::size_t end = 0;
  EXPECT_TRUE(records("\"open\nstill open", &end).empty());
  EXPECT_EQ(end, 0u);
}

// Records of one line each: a quote that does not close spoils its own
// line only, and only a last line without its line end is torn.
TEST(CsvLine, AStrayQuoteSpoilsOnlyItsLine) {
  const std::string text = "a,b\r\nx,\"open,y\r\n\"c,d\",e\n\"two\nlines\"\nlast,torn";
  std::size_t at = 0;
  Fields f;
  EXPECT_EQ(csv::next_line(text, at, f), csv::Line::whole);
  EXPECT_EQ(f, (Fields{"a", "b"}));
  EXPECT_EQ(csv::next_line(text, at, f), csv::Line::unclosed);
  EXPECT_TRUE(f.empty());
  EXPECT_EQ(at, text.find("\"c,d"));
  EXPECT_EQ(csv::next_line(text, at, f), csv::Line::whole);
  EXPECT_EQ(f, (Fields{"c,d", "e"}));
  // A line end inside quotes ends the line all the same.
  EXPECT_EQ(csv::next_line(text, at, f), csv::Line::unclosed);
  EXPECT_EQ(csv::next_line(text, at, f), csv::Line::unclosed);
  const std::size_t last = at;
  EXPECT_EQ(csv::next_line(text, at, f), csv::Line::torn);
  EXPECT_EQ(at, last);
  EXPECT_EQ(text.substr(at), "last,torn");
  // The last line torn inside its line end, or inside its quotes.
  for (const char* torn : {"a,b\r", "a,\"b", ""}) {
    at = 0;
    EXPECT_EQ(csv::next_line(torn, at, f), csv::Line::torn) << torn;
    EXPECT_EQ(at, 0u);
  }
}

// The splitter gives the fields next_line gives, in place, whatever the
// line holds: quotes, doubled quotes, CR LF or LF, CRs that end nothing,
// empty fields, a quote that does not close.
TEST(CsvLineSplitter, SplitsAsNextLineReads) {
  const char* const lines[] = {
      "a,b\r\n",          "a,b\n",           ",\r\n",            "\r\n",          "\n",
      "a\rb,c\r\r\n",     "\"x\"\r\n",       "\"a,b\",c\r\n",    "\"say \"\"hi\"\"\",\"\"\n",
      "ab\"c,d\"e\n",     "x,\"open,y\r\n",  "\"cr\r\",z\n",     "\"two\",lines\"\n",
      "plain,\"q\",,last,\r\n",
  };
  csv::LineSplitter split;
  for (const std::string line : lines) {
    std::size_t at = 0;
    Fields want;
    const csv::Line read = csv::next_line(line, at, want);
    ASSERT_EQ(split.split(line), read) << line;
    EXPECT_EQ(Fields(split.fields().begin(), split.fields().end()), want) << line;
  }
}

// The lines of a text fed in pieces are those of the whole text whatever
// the pieces: a cut inside a field, between CR and LF, right after a line
// end; a last line without its line end stays behind.
TEST(CsvLineFeed, PiecesGiveTheLinesOfTheWhole) {
  const std::string text = "time,mode\r\n\"a,\"\"b\"\"\",c\r\n\nlong" + std::string(5000, 'x') + "\r\nlast,torn\r";
  std::vector<std::string> want;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    want.push_back(text.substr(at, end + 1 - at));
  for (std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{10}, std::size_t{11}, std::size_t{4096},
                           text.size()}) {
    csv::LineFeed feed;
    std::vector<std::string> got;
    for (std::size_t at = 0; at < text.size(); at += size)
      feed.feed(std::string_view(text).substr(at, size), [&got](std::string_view line) { got.emplace_back(line); });
    EXPECT_EQ(got, want) << size;
    EXPECT_EQ(feed.rest(), "last,torn\r") << size;
  }
}

}  // namespace
