#!/usr/bin/env python3
"""Writes the hand-made seeds of corpus/ and copies the fixtures of tests/data into it.

Seeds found by fuzzing (minimized inputs of fixed faults) are committed as they are and never
rewritten here. Run again after a fixture changes."""
import os
import plistlib
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")
US = b"\x1f"  # the field separator of FuzzInput


def write(program, name, data):
    folder = os.path.join(HERE, "corpus", program)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def copy(program, source, name=None):
    with open(source, "rb") as f:
        write(program, name or os.path.basename(source), f.read())


def fixtures(folder):
    path = os.path.join(DATA, folder)
    return sorted(os.path.join(path, n) for n in os.listdir(path) if not n.endswith(".py"))


# Keyed archives and preferences files: every archive fixture, the preferences fixtures, and
# the application's own preferences file.
for source in fixtures("archive") + fixtures("prefs"):
    copy("fuzz_keyed_archive", source)
    copy("fuzz_preferences", source)
copy("fuzz_keyed_archive", os.path.join(HERE, "seeds", "MacVORN_preferences.plist"))
copy("fuzz_preferences", os.path.join(HERE, "seeds", "MacVORN_preferences.plist"))


def xml_uids(value):
    """XML plists write a UID as the dictionary {CF$UID: n}."""
    if isinstance(value, plistlib.UID):
        return {"CF$UID": value.data}
    if isinstance(value, dict):
        return {k: xml_uids(v) for k, v in value.items()}
    if isinstance(value, list):
        return [xml_uids(v) for v in value]
    return value


# The same record in the XML form, which the reader also takes.
with open(os.path.join(HERE, "seeds", "MacVORN_preferences.plist"), "rb") as f:
    write("fuzz_preferences", "MacVORN_preferences_xml.plist",
          plistlib.dumps(xml_uids(plistlib.load(f)), fmt=plistlib.FMT_XML))

# Bookmarks: the written form, one with extra keys, wrong versions and paths.
bookmarks = {
    "tmp": {"version": 1, "path": "/tmp"},
    "extra_keys": {"version": 1, "path": "/etc/hostname", "volume": "root", "inode": 12},
    "version_2": {"version": 2, "path": "/tmp"},
    "relative": {"version": 1, "path": "tmp"},
    "missing": {"version": 1, "path": "/no/such/file"},
    "dots": {"version": 1, "path": "/tmp/../tmp/./"},
}
for name, value in bookmarks.items():
    write("fuzz_bookmark", name + ".plist", plistlib.dumps(value, fmt=plistlib.FMT_BINARY))
write("fuzz_bookmark", "xml.plist", plistlib.dumps(bookmarks["tmp"], fmt=plistlib.FMT_XML))
write("fuzz_bookmark", "array.plist", plistlib.dumps([1, "/tmp"], fmt=plistlib.FMT_BINARY))

# The mail script as the application fills it, and single statements.
TEMPLATE = (
    'set recipientName to "<RECIPIENT_NAME>"\n'
    'set recipientAddress to "<RECIPIENT_ADDR>"\n'
    'set theSubject to "<SUBJECT>"\n'
    'set theContent to "<MESSAGE>"\n'
    'tell application "Mail"\n'
    "set theMessage to make new outgoing message with properties "
    "{subject:theSubject, content:theContent, visible:true}\n"
    "tell theMessage\n"
    "make new to recipient with properties {name:recipientName, address:recipientAddress}\n"
    "send\n"
    "end tell\n"
    "end tell\n"
)
filled = (TEMPLATE.replace("<RECIPIENT_NAME>", "Someone")
          .replace("<RECIPIENT_ADDR>", "someone@example.com")
          .replace("<SUBJECT>", "VORN Alarm")
          .replace("<MESSAGE>", 'Temp \\"high\\": 31.5\\\\ C'))
write("fuzz_mail_script", "template", TEMPLATE)
write("fuzz_mail_script", "filled", filled)
write("fuzz_mail_script", "fields", US.join([b"Someone", b"someone@example.com", b"VORN Alarm",
                                             b"Temp 31.5 C\nRH 80 %"]))
write("fuzz_mail_script", "fields_quotes", US.join([b'A "B" \\ C', b"a@b", "Ünïcode ☃".encode(),
                                                    b"<SUBJECT> <MESSAGE>"]))
write("fuzz_mail_script", "set_escapes", 'set x to "a\\"b\\\\c\\n\\t\\r"\n')

# Mail messages: subject, content, then name and address of each recipient.
write("fuzz_mail_message", "plain", US.join([b"VORN Alarm", b"Temp 31.5\n", b"Someone",
                                             b"someone@example.com"]))
write("fuzz_mail_message", "unicode", "\x1f".join(["Température élevée ☃ " * 4, "x\r\ny\rz\n",
                                                   "Jörg \"Q\"", "j@example.com", "",
                                                   "b@example.com"]))
write("fuzz_mail_message", "breaks", US.join([b"a\r\nBcc: x@evil", b"", b"n\nTo: y", b"a@b\r\nX: y"]))

# Formats: the argument picks, then the format.
for name, picks, fmt in [
    ("number", b"\x00", "%1.4f"), ("widths", b"\x00\x05\x08", "%-+ #012.5e|%5d|%@|%%"),
    ("ints", b"\x05\x06\x07", "%lld %llu %llx"), ("plot", b"\x05", "VORN Plot - %lu"),
    ("hex", b"\x05\x0b", "%X %o %#x"), ("gG", b"\x00\x02\x03\x04", "%g %G %a %A"),
    ("length", b"\x05", "%hhd %hd %jd %zd %td %qd %Lf"), ("bad", b"\x00", "%*d %1$d %s %n %"),
]:
    write("fuzz_format", name, picks + US + fmt.encode())

# Free text with dates: the first byte picks the locale ("0" en_US, "1" de_DE, "2" ar_EG, "3" ru_RU,
# "4" el_GR, "5" ja_JP). The recording's date patterns as each locale writes them, its own long
# forms, names in capitals, and near misses.
for name, locale, text in [
    ("numeric", "0", "Reading of 02/29/2024 23:59:58"), ("iso", "0", "at 2024-02-29T23:59:58+01:00."),
    ("month", "0", "Thursday, February 29, 2024 at 11:59 PM"), ("short", "0", "3/4/05"),
    ("none", "0", "no date here 12:00"), ("recording", "0", "02/29/2024 23:59:58\t21.5"),
    ("german", "1", "am 29. Februar 2024, 23:59"), ("german_short", "1", "15.01.24, 13:45"),
    ("arabic_numeric", "2", "\u0661\u0665\u200f/\u0660\u0661\u200f/\u0662\u0660\u0662\u0664\u060c "
                            "\u0661:\u0664\u0665:\u0661\u0660 \u0645"),
    ("arabic_recording", "2", "\u0660\u0661/\u0661\u0665/\u0662\u0660\u0662\u0664 "
                              "\u0660\u0661:\u0664\u0665:\u0661\u0660 \u0645\t21.5"),
    ("arabic_iso", "2", "\u0662\u0660\u0662\u0664-\u0660\u0669-\u0661\u0660 "
                        "\u0662\u0660:\u0662\u0666:\u0664\u0660"),
    ("arabic_month", "2", "\u0627\u0644\u0627\u062b\u0646\u064a\u0646 \u064a\u0646\u0627\u064a\u0631 "
                          "\u0661\u0665, \u0662\u0660\u0662\u0664 \u0660\u0661:\u0664\u0665:\u0661\u0660 \u0645"),
    ("arabic_day", "2", "\u0633\u062c\u0644 \u0666 \u0645\u0627\u064a\u0648 \u0662\u0660\u0662\u0664 "
                        "\u0661\u0662:\u0665\u0663:\u0662\u0660 \u0645"),
    ("russian_day", "3", "\u043f\u043e\u043d\u0435\u0434\u0435\u043b\u044c\u043d\u0438\u043a, 15 "
                         "\u044f\u043d\u0432\u0430\u0440\u044f 2024 \u0433. \u0432 13:45:10"),
    ("russian_month", "3", "\u0441\u0435\u043d\u0442. 10, 2024 08:26:40 PM"),
    ("russian_capitals", "3", "6 \u041c\u0410\u042f 2024 12:53:20 PM"),
    ("russian_standalone", "3", "\u044f\u043d\u0432\u0430\u0440\u044c 15, 2024"),
    ("greek_day", "4", "\u0394\u03b5\u03c5\u03c4\u03ad\u03c1\u03b1 15 "
                       "\u0399\u03b1\u03bd\u03bf\u03c5\u03b1\u03c1\u03af\u03bf\u03c5 2024 "
                       "\u03c3\u03c4\u03b9\u03c2 1:45:10 \u03bc.\u03bc."),
    ("greek_month", "4", "\u039c\u03b1\u03ca 6, 2024 12:53:20 \u03bc.\u03bc."),
    ("greek_capitals", "4", "10 \u03a3\u0395\u03a0\u03a4\u0395\u039c\u0392\u03a1\u0399\u039f\u03a5 2024"),
    ("greek_final_sigma", "4", "\u03a4\u03c1\u03af\u03c4\u03b7 "
                               "\u03a3\u03b5\u03c0\u03c4\u03ad\u03bc\u03b2\u03c1\u03b9\u03bf\u03c2 10, 2024"),
    ("japanese_month", "5", "\u6708\u66dc\u65e5 1\u6708 15, 2024 01:45:10 \u5348\u5f8c"),
    ("japanese_day", "5", "15 12\u6708 2024 1:45:10 \u5348\u524d"),
    ("japanese_long", "5", "2024\u5e741\u670815\u65e5\u6708\u66dc\u65e5 13\u664245\u520610\u79d2"),
    ("japanese_numeric", "5", "2024/01/15 13:45:10"),
]:
    write("fuzz_date_text", name, locale + text)
# Digits outside the Basic Multilingual Plane, and a lone surrogate, as UTF-16.
write("fuzz_date_text", "astral_digits",
      b"0\xff\xfe" + "\U0001D7CF\U0001D7D3/\U0001D7CE\U0001D7CF/\U0001D7D0\U0001D7CE\U0001D7D0"
      "\U0001D7D2 then 1/2/2024".encode("utf-16-le"))
write("fuzz_date_text", "lone_surrogate",
      b"3\xff\xfe" + "15 \u044f\u043d\u0432. 2024 ".encode("utf-16-le") + b"\x00\xd8")

# Date patterns and texts in them, the application's popup patterns among them.
for name, pattern, text in [
    ("default", "MM/dd/yyyy HH:mm:ss", "02/29/2024 23:59:58"),
    ("iso", "yyyy-MM-dd'T'HH:mm:ss.SSSZZZZZ", "2024-02-29T23:59:58.999+01:00"),
    ("names", "EEEE, MMMM d, y 'at' h:mm a zzzz", "Thursday, February 29, 2024 at 11:59 PM GMT"),
    ("week", "YYYY-'W'ww-e QQQ G", "2024-W09-5 Q1 AD"), ("quotes", "''h'' 'o''clock'", "'11' o'clock"),
    ("fraction", "ss.SSSSSSSSS", "58.999000000"), ("era", "GGGGG yy DDD F g A", "A 24 060 5 2460370 86398999"),
]:
    write("fuzz_date_pattern", name, pattern + "\x1f" + text)

# Hexadecimal separator codes as the recording header holds them.
for name, text in [("crlf", "0D0A"), ("tab", "09"), ("odd", "A"), ("mixed", " 0x2c,0D0a zz"),
                   ("sign", "-1+f\t\n"), ("high", "FF80C3A9"), ("tag", "<sepcodes 0A,09>")]:
    write("fuzz_hex_string", name, text)
write("fuzz_hex_string", "utf16", b"\xff\xfe\x00\xd8\xac\x20\x0d\x00")

# Find and replace: switches and start, pattern, template, text.
for name, switches, pattern, template, text in [
    ("groups", b"\x05\x00", r"(\d+)\.(\d+)", r"$2,$1 \$", "21.5 and 3.25"),
    ("words", b"\x07\x02", "temp", "T", "Temp temp attempt TEMP"),
    ("class", b"\x04\x00", r"[\p{L}&&[^a-z]]+|\s*$", r"<\0>", "Ünïcode ABC def"),
    ("bad", b"\x00\x00", "(unclosed[", "$9", "text"),
    ("backtrack", b"\x04\x00", "(a+)+$", "", "a" * 24 + "b"),
    ("empty", b"\x04\xff", "", "x", "abc"),
]:
    write("fuzz_grep_replace", name, switches + US + US.join(s.encode() for s in (pattern, template, text)))

# Records: field separator, record separator, run length and switches, text.
for name in os.listdir(os.path.join(DATA, "recording")):
    with open(os.path.join(DATA, "recording", name), "rb") as f:
        text = f.read()
    fs, rs = (b",", b"\r\n") if b"\r\n" in text else (b"\t", b"\n")
    write("fuzz_delimited_records", name, fs + US + rs + US + b"\x01\x01" + US + text)
    write("fuzz_text_file", name, b"Date_Time" + US + b"\x01\x00" + US + text)
write("fuzz_delimited_records", "runs", b" \t" + US + b"\n" + US + b"\x02\x01" + US +
      b"  a  b\t\tc \n\n d  e \n")
write("fuzz_delimited_records", "tags", b"b" + US + b"<" + US + b"\x00\x00" + US +
      b"<B> bold </b> <br> <b>x")
copy("fuzz_text_file", os.path.join(DATA, "files", "macroman.txt"))
# Recording files as the writer makes them and as plots meet them, and the files that once
# exhausted memory, hung or froze a plot window (seeds/plot_*.txt).
plot_seeds = sorted(os.path.join(HERE, "seeds", n) for n in os.listdir(os.path.join(HERE, "seeds"))
                    if n.startswith("plot_"))
for source in fixtures("recording") + fixtures("plot") + plot_seeds:
    copy("fuzz_recording_file", source)
    copy("fuzz_recording_plot", source)
# Files that cannot be plotted and once cost many times their size while read: one line, one line
# of tabs (a header of empty fields), NUL bytes, many one-field lines.
for name, data in [("one_line", b"x" * 30000), ("header_of_tabs", b"Lab:Date_Time" + b"\t" * 30000),
                   ("nul_bytes", b"\0" * 30000), ("short_lines", b"a\n" * 15000)]:
    write("fuzz_recording_file", name, data)
write("fuzz_text_file", "cr", b"\r" + US + b"\x00\x03" + US + b"a\rb\rc")
copy("fuzz_mac_roman", os.path.join(DATA, "files", "macroman.txt"))
write("fuzz_mac_roman", "all_bytes", bytes(range(256)))
write("fuzz_mac_roman", "text", "Température 21,5 °C – ±0,3 ‰ ™ € ﬁ".encode())

# D-Bus calls: method, shape, then the value program (see fuzz_dbus_arguments.cpp).
def s(text):
    data = text.encode()
    return bytes([len(data)]) + data
write("fuzz_dbus_arguments", "set_interval", b"\x00\x01" + b"\x01" + s("tnvl") + b"\x07" +
      struct.pack("<d", 30.0))
write("fuzz_dbus_arguments", "user_fields", b"\x00\x01" + b"\x03" + s("tnvl") + b"\x08" + s("45") +
      s("name") + b"\x08" + s("x") + s("list") + b"\x0c\x02\x01\x05\x00\x00\x00\x08" + s("y"))
write("fuzz_dbus_arguments", "nested_variant", b"\x02\x01" + b"\x0b\x0b\x0b\x0d\x01" + s("kbad") +
      b"\x0e\x02" + s("a") + s("b"))
write("fuzz_dbus_arguments", "text", b"\x03\x01" + s("yyyy-MM-dd HH:mm:ss"))
write("fuzz_dbus_arguments", "wrong_type", b"\x00\x00\x02\x07" + struct.pack("<d", 1.5) + b"\x0a\x01")
write("fuzz_dbus_arguments", "integers", b"\x06\x01\x06" + struct.pack("<Q", 2**64 - 1))

# Sensor reports: awaited answer, length, bytes. A good exchange, short and long answers.
write("fuzz_hid_reports", "exchange", b"\x01\x02\x19\x64" + b"\x02\x02\x05\xdc")
write("fuzz_hid_reports", "full_reports", b"\x01\x08\x19\x64\x00\x00\x00\x00\x00\x00" +
      b"\x02\x08\x05\xdc\x00\x00\x00\x00\x00\x00")
write("fuzz_hid_reports", "short", b"\x01\x01\xff" + b"\x02\x01\x00" + b"\x03\x01\x00")
write("fuzz_hid_reports", "long", b"\x01\xff" + bytes(range(256)) * 20)
write("fuzz_hid_reports", "extremes", b"\x01\x02\xff\xff\x02\x02\xff\xff\x01\x02\x00\x00\x02\x02\x00\x00")
# A record the reader refuses (an object path has no scripting value) must not keep the message.
write("fuzz_dbus_arguments", "refused_record", b"\x00\x01\x01" + s("pad") + b"\x0a\x01")

# Data limits (minimum, maximum) for the axes: ordinary ranges of the loaded data, one value,
# neighbours of large values whose span is below the spacing of doubles there, spans that
# overflow, subnormals, the untouched limits of no data, and values the loading never passes.
MAX = 1.7976931348623157e308
TINY = 5e-324
NAN, INF = float("nan"), float("inf")
for name, lo, hi in [
    ("hour", 0.0, 3600.0), ("hundred", 0.0, 100.0), ("hundredths", 20.5, 25.25),
    ("thousandths", 10.0, 10.25), ("scientific", 0.02, 0.5), ("negative", -5.0, 40.0),
    ("zero", 0.0, 0.0), ("one", 1.0, 1.0), ("minus_one", -1.0, -1.0), ("half", 0.5, 0.5),
    ("constant_2e15", 2e15, 2e15), ("near_equal_1e16", 1e16, 1e16 + 8),
    ("two_53", 2.0**53 - 1, 2.0**53 + 2), ("two_53_equal", 2.0**53, 2.0**53),
    ("half_next", 0.5, 0.5 + 2.0**-53), ("one_next", 1.0, 1.0 + 2.0**-52),
    ("year_seconds", 1.7e9, 1.7e9 + 1e-6), ("span_overflows", -1e308, 1.7e308),
    ("largest", MAX, MAX), ("lowest", -MAX, -MAX), ("whole_line", -MAX, MAX),
    ("e308", 1e308, 1e308), ("subnormal", TINY, TINY), ("subnormals", 4e-320, 1e-310),
    ("around_zero", -TINY, TINY), ("no_data", 3.4028234663852886e38, -3.4028234663852886e38),
    ("nan", NAN, 1.0), ("nan_hi", 1.0, NAN), ("infinite", -INF, INF), ("inf_equal", INF, INF),
]:
    write("fuzz_axis_ticks", name, struct.pack("<dd", lo, hi))
