#!/usr/bin/env python3
"""Writes the keyed-archive fixtures: one good archive in each plist form and hostile files that a
reader must refuse as a whole."""
import os
import plistlib
import struct
from plistlib import UID

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def binary(plist):
    return plistlib.dumps(plist, fmt=plistlib.FMT_BINARY, sort_keys=False)


def keyed(top, objects):
    return {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": top,
            "$objects": ["$null"] + objects}


# A small archive: the root object of class "Thing" with a text, a number, a flag and a list.
GOOD = keyed({"root": UID(1)}, [
    {"$class": UID(2), "name": UID(3), "count": 7, "on": True, "items": UID(4)},
    {"$classname": "Thing", "$classes": ["Thing", "NSObject"]},
    "a thing",
    {"$class": UID(5), "NS.objects": [UID(3), UID(0)]},
    {"$classname": "NSArray", "$classes": ["NSArray", "NSObject"]},
])
write("good_binary.plist", binary(GOOD))


def xml_uids(value):
    # The XML form carries UIDs as {CF$UID: n} dictionaries.
    if isinstance(value, UID):
        return {"CF$UID": value.data}
    if isinstance(value, dict):
        return {k: xml_uids(v) for k, v in value.items()}
    if isinstance(value, list):
        return [xml_uids(v) for v in value]
    return value


write("good_xml.plist", plistlib.dumps(xml_uids(GOOD), fmt=plistlib.FMT_XML, sort_keys=False))

write("not_a_plist.plist", b"VORNName\tTempC\n01/02/2026 10:00:00\t21.5\n")
write("not_keyed.plist", binary({"VORNName": "plain", "durationSeconds": 5.0}))
write("other_archiver.plist", binary(dict(GOOD, **{"$archiver": "SomethingElse"})))
write("no_null_first.plist", binary(dict(GOOD, **{"$objects": ["first"] + GOOD["$objects"][1:]})))
write("dangling_uid.plist", binary(keyed({"root": UID(1)}, [{"$class": UID(2), "name": UID(42)},
                                                         {"$classname": "Thing", "$classes": ["Thing"]}])))
write("cyclic_uid.plist", binary(keyed({"root": UID(1)}, [
    {"$class": UID(3), "next": UID(2)},
    {"$class": UID(3), "next": UID(1)},
    {"$classname": "Thing", "$classes": ["Thing"]},
])))
write("self_uid.plist", binary(keyed({"root": UID(1)}, [{"$class": UID(1)}])))
good = binary(GOOD)
write("truncated.plist", good[: len(good) * 2 // 3])

# A binary plist whose one array holds itself (a cycle of the binary form, below the UIDs).
objects = b"\xa1\x00"  # array of one element, object reference 0
offset_table = struct.pack(">B", 8)
trailer = struct.pack(">6xBBQQQ", 1, 1, 1, 0, 8 + len(objects))
write("self_array.plist", b"bplist00" + objects + offset_table + trailer)
