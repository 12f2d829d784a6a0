/*
 * Verifies that the application's text keys resolve to real texts and that the texts used as
 * formats accept their arguments. Localization::tr answers an unknown key with the key itself, so
 * a missing entry shows up as a text equal to its key. The format test then passes looked-up texts
 * through Format::format, whose empty result exposes a conversion that does not match its
 * argument.
 */
#include "platform/text/Localization.h"

#include <gtest/gtest.h>

#include "platform/text/Format.h"

namespace {

TEST(Localization, KnownKeyGivesItsTextAndMissingKeyGivesTheKey) {
  EXPECT_EQ(Localization::tr("vorn_connected"), "Connected");
  EXPECT_EQ(Localization::tr("ok_str"), "OK");
  EXPECT_EQ(Localization::tr("no_such_key"), "no_such_key");
  EXPECT_EQ(Localization::tr(""), "");
}

TEST(Localization, EveryKeyOfTheApplicationHasAText) {
  // Kept by hand: a key added to the application is checked only once it is listed here too.
  const char* keys[] = {"vorn_connected",
                        "vorn_disconnected",
                        "vorn_synch",
                        "vorn_resetting",
                        "button_vorn_start",
                        "button_vorn_stop",
                        "menu_status_start",
                        "menu_status_stop",
                        "menu_status_pause",
                        "menu_status_resume",
                        "file_recording",
                        "file_paused",
                        "file_not_recording",
                        "mini_label_TC",
                        "mini_label_TF",
                        "mini_label_DC",
                        "mini_label_DF",
                        "reset_notice",
                        "reset_msg",
                        "ok_str",
                        "cancel_str",
                        "continue_str",
                        "pref_stop_alert",
                        "pref_stop_record",
                        "pref_hours",
                        "pref_minutes",
                        "pref_seconds",
                        "save_dialog_default",
                        "save_dialog_save_as",
                        "save_dialog_save",
                        "save_dialog_title",
                        "file_write_error",
                        "alarm_email_sub",
                        "alarm_email_msg",
                        "alarm_email_disconnect",
                        "rh_email_hitemp",
                        "rh_email_lotemp",
                        "alert_email_hitemp",
                        "alert_email_lotemp",
                        "dewpt_email_hitemp",
                        "dewpt_email_lotemp",
                        "close_str",
                        "export_str",
                        "close_str2",
                        "export_str2"};
  for (const char* key : keys) {
    const QString text = Localization::tr(key);
    EXPECT_FALSE(text.isEmpty()) << key;
    // This is the check that catches a missing entry, since tr would return the key, which is not
    // empty. It also means that no text may be identical to its own key.
    EXPECT_NE(text, QString(key)) << key;
  }
}

// The callers fill each format with these arguments; a text that did not fit would be refused.
TEST(Localization, FormatsTakeTheArgumentsTheirCallersGive) {
  const QString name("Cellar"), when("12/18/2026 09:27:00 AM"), title("VORN Data");
  // Number, order and type of the arguments all matter, because Format refuses a missing or
  // leftover argument and a fraction for a whole number. Counts are therefore qint64 and readings
  // are doubles. If a caller changes what it passes, its row has to change too.
  const struct {
    const char* key;
    QVariantList args;
  } uses[] = {
      {"pref_hours", {qint64(1)}},
      {"pref_minutes", {qint64(2)}},
      {"pref_seconds", {qint64(5)}},
      {"alarm_email_msg", {name, when}},
      {"rh_email_hitemp", {71.5, 70.0}},
      {"rh_email_lotemp", {19.5, 20.0}},
      {"alert_email_hitemp", {30.5, 30.0}},
      {"alert_email_lotemp", {9.5, 10.0}},
      {"dewpt_email_hitemp", {20.5, 20.0}},
      {"dewpt_email_lotemp", {-1.5, 0.0}},
      {"close_str2", {title}},
      {"export_str2", {title}},
      // Used as they stand.
      {"alarm_email_disconnect", {}},
      {"alarm_email_sub", {}},
  };
  for (const auto& use : uses) {
    // For the rows without arguments, success means the text contains no conversion, since any
    // would be refused for lack of an argument.
    const auto filled = Format::format(Localization::tr(use.key), use.args);
    ASSERT_TRUE(filled.has_value()) << use.key;
  }
  // Dereferencing is fine here: the loop has already asserted that both keys can be filled with
  // these same arguments.
  EXPECT_EQ(*Format::format(Localization::tr("close_str2"), {title}), "Close “VORN Data”");
  // Looks only for the time, so the wording around it can change without breaking the test.
  EXPECT_TRUE(Format::format(Localization::tr("alarm_email_msg"), {name, when})->contains(when));
}

}  // namespace
