/*
 * Checks how regular expressions are built from a pattern and an option map, and how search and
 * replace uses patterns. The option tests compile through the library and then search with ICU
 * directly, so they see the effect of each option. The replace tests compare whole result strings.
 * Failure shows as an empty optional, and for a bad pattern also as one log line, which LogCapture
 * collects by taking over the process-wide Qt message handler for its lifetime.
 */
#include "ext/Regex.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace KTStrLib;

namespace {

// Collects what the library logs while it lives.
class LogCapture {
 public:
  // Installing a handler returns the one it replaces, which the destructor needs. The list of
  // lines is static and outlives each capture, so it is emptied here; otherwise a second capture
  // would still hold the lines of the first.
  LogCapture() : previous_(qInstallMessageHandler(&LogCapture::handler)) { lines() = {}; }
  // Captures must end in the reverse order of their creation, or an older handler would be put
  // back too early.
  ~LogCapture() { qInstallMessageHandler(previous_); }
  const QStringList& captured() const { return lines(); }

 private:
  // The Qt handler is a plain function pointer without an object argument, so the lines must be
  // reachable without an instance.
  static QStringList& lines() {
    static QStringList l;
    return l;
  }
  // Messages are stored and not passed on to the previous handler, so they do not show in the test
  // output.
  static void handler(QtMsgType, const QMessageLogContext&, const QString& msg) {
    lines().append(msg);
  }
  QtMessageHandler previous_;
};

bool matches(const QString& pattern, const QVariantMap& options, const QString& text) {
  std::optional<icu::RegexPattern> regex = KTVStrLib::regularExpressionWithString(pattern, options);
  if (!regex) {
    // ASSERT macros need a function that returns void. ADD_FAILURE also makes sure that a row
    // expecting false cannot pass because its pattern failed to compile.
    ADD_FAILURE() << "no regex for " << pattern.toStdString();
    return false;
  }
  UErrorCode status = U_ZERO_ERROR;
  // This constructor aliases the characters of text without copying them; false says that the
  // buffer need not end in a null. The matcher in turn refers to both input and regex, so all
  // three must outlive it, which the order of declaration ensures.
  const icu::UnicodeString input(false, reinterpret_cast<const char16_t*>(text.utf16()),
                                 static_cast<int32_t>(text.size()));
  std::unique_ptr<icu::RegexMatcher> matcher(regex->matcher(input, status));
  // The status is tested first because the matcher pointer is null after an error. The search may
  // match anywhere in the text.
  return U_SUCCESS(status) && matcher->find(status);
}

const QString kCase = QString::fromLatin1(RXSearchCaseSensitiveKey);
const QString kWords = QString::fromLatin1(RXSearchWholeWordsKey);

}  // namespace

// Case is ignored unless kCase is true, so "cat" finds "A CAT" with no options, and an option set
// to false acts like a missing one. In "cbt!" the "!" is no word character, so the word ends
// before it and the whole-word search succeeds.
TEST(RegexFromOptions, Table) {
  const struct {
    QString pattern;
    QVariantMap options;
    QString text;
    bool expected;
  } cases[] = {
      {"cat", {{kWords, true}}, "a cat sat", true},
      {"cat", {{kWords, true}}, "concatenate", false},
      {"cat", {{kWords, false}}, "concatenate", true},
      {"cat", {}, "A CAT", true},
      {"cat", {{kCase, true}}, "A CAT", false},
      {"cat", {{kCase, false}}, "A CAT", true},
      {"c[ab]t", {{kWords, true}, {kCase, true}}, "cbt!", true},
      {"c.t", {}, "c-t", true},  // a pattern, not a literal
      {"<sepcodes[ ,A-Za-z0-9]*>", {{kCase, true}}, "x<sepcodes 0A,09>y", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(matches(c.pattern, c.options, c.text), c.expected)
        << c.pattern.toStdString() << " in " << c.text.toStdString();
}

TEST(RegexFromOptions, BadPatternLogsOnceAndGivesNone) {
  LogCapture log;
  EXPECT_FALSE(KTVStrLib::regularExpressionWithString("(", {}).has_value());
  // Comparing the full list checks the wording and also that nothing else was logged.
  EXPECT_EQ(log.captured(), QStringList{"Couldn't create regex with given string and options"});
}

// Text before start is kept and a start past the end counts as the end, so "$" with start 99 still
// matches at 3 and gives "abc!". With a single group, "$12" is group 1 followed by a literal "2".
// A group that took no part in the match inserts nothing, as in "<>b". The pattern "x*" matches
// empty at 0, 1, 2 and 3 of "abc", hence four dashes.
TEST(GrepReplace, Table) {
  const QString header = "Dev<sepcodes 0A,09>:Date_Time";
  const QString tagPattern = "<sepcodes[ ,A-Za-z0-9]*>";
  const struct {
    QString text, pattern, templ;
    qsizetype start;
    bool caseSens, wholeWord, all;
    QString expected;
  } cases[] = {
      {header, tagPattern, "", 0, true, false, false, "Dev:Date_Time"},
      {header + header, tagPattern, "", 0, true, false, false, "Dev:Date_Time" + header},
      {header + header, tagPattern, "", 0, true, false, true, "Dev:Date_TimeDev:Date_Time"},
      {"Dev:Date_Time", tagPattern, "", 0, true, false, false, "Dev:Date_Time"},
      {"Dev<SEPCODES 0A>", tagPattern, "", 0, true, false, false, "Dev<SEPCODES 0A>"},
      {"Dev<SEPCODES 0A>", tagPattern, "", 0, false, false, false, "Dev"},
      // Templates: groups, escapes, a dollar that names no group.
      {"john smith", "(\\w+) (\\w+)", "$2, $1", 0, true, false, false, "smith, john"},
      {"ab", "(a)", "[$0|$1]", 0, true, false, false, "[a|a]b"},
      {"ab", "(a)", "\\$1\\\\", 0, true, false, false, "$1\\b"},
      {"ab", "(a)", "$12", 0, true, false, false, "a2b"},
      {"ab", "(a)", "$5$", 0, true, false, false, "$5$b"},
      {"ab", "(x)?a", "<$1>", 0, true, false, false, "<>b"},
      // Start position and whole words.
      {"a-a-a", "a", "b", 2, true, false, true, "a-b-b"},
      {"a-a-a", "a", "b", 2, true, false, false, "a-b-a"},
      {"cat concat", "cat", "dog", 0, true, true, true, "dog concat"},
      {"a-a-a", "a", "b", 999, true, false, true, "a-a-a"},
      {"abc", "$", "!", 99, true, false, true, "abc!"},
      // Empty matches replace between characters without looping.
      {"abc", "x*", "-", 0, true, false, true, "-a-b-c-"},
  };
  for (const auto& c : cases) {
    const std::optional<QString> result =
        searchAndReplaceGrep(c.text, c.pattern, c.templ, c.start, c.caseSens, c.wholeWord, c.all);
    // An assertion, because the next line dereferences the optional; a failure here ends the test
    // and skips the remaining rows.
    ASSERT_TRUE(result.has_value()) << c.pattern.toStdString();
    EXPECT_EQ(*result, c.expected) << c.text.toStdString() << " / " << c.pattern.toStdString()
                                   << " / " << c.templ.toStdString();
  }
}

TEST(GrepReplace, BadPatternGivesNoneAndOneLogLine) {
  for (const bool all : {false, true}) {
    // A new capture in each round starts from an empty list, so the count of 1 holds for the
    // single and the replace-all call separately.
    LogCapture log;
    EXPECT_FALSE(searchAndReplaceGrep("abc", "(", "", 0, true, false, all).has_value());
    EXPECT_EQ(log.captured().size(), 1);
  }
}

// A text without a match comes back unchanged, so a search that broke off needs a different
// result, or callers would take it for a completed one.
TEST(GrepReplace, SearchThatGivesUpIsNoneNotUnchanged) {
  // Each repeat of the group keeps a backtracking state, so two million of them exhaust the
  // matcher's stack long before the search could tell that no "c" follows.
  const QString run(2'000'000, u'a');
  for (const bool all : {false, true})
    EXPECT_FALSE(searchAndReplaceGrep(run, "(a|b)*c", "", 0, true, false, all).has_value());
  // Also after an earlier match has been replaced.
  EXPECT_FALSE(searchAndReplaceGrep("ac" + run, "(a|b)*c", "", 0, true, false, true).has_value());
  // Nested repeats try every split of the run (2^40 of them) before they fail: the matcher's time
  // limit ends the search instead of the program's responsiveness.
  EXPECT_FALSE(searchAndReplaceGrep(QString(40, u'a') + "b", "(a+)+$", "", 0, true, false, false)
                   .has_value());
}
