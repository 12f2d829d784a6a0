#!/usr/bin/env python3
"""Writes the preferences fixtures with Python's plistlib, a keyed-archive writer other than ours."""
import os
import plistlib
from plistlib import UID

HERE = os.path.dirname(os.path.abspath(__file__))


def archive(root_class, values, extra_objects=()):
    """A keyed archive whose top key "VORNPrefs" holds one object of root_class with values.

    Text values become plain string objects, bytes become an NSMutableData object, so the reader
    meets both forms another writer may use."""
    objects = ["$null"]
    record = {"VORNPrefs": UID(1)}
    obj = {}
    objects.append(obj)
    classes = {}

    def class_ref(name, chain):
        if name not in classes:
            objects.append({"$classname": name, "$classes": chain})
            classes[name] = len(objects) - 1
        return UID(classes[name])

    obj["$class"] = class_ref(root_class, [root_class, "NSObject"])
    for key, value in values.items():
        if isinstance(value, str):
            objects.append(value)
            obj[key] = UID(len(objects) - 1)
        elif isinstance(value, bytes):
            objects.append({"NS.data": value,
                            "$class": class_ref("NSMutableData", ["NSMutableData", "NSData", "NSObject"])})
            obj[key] = UID(len(objects) - 1)
        elif value is None:
            obj[key] = UID(0)
        else:
            obj[key] = value
    return {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": record, "$objects": objects}


def write(name, plist):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump(plist, f, fmt=plistlib.FMT_BINARY, sort_keys=False)


# Every key with values that differ from the factory ones.
OTHER = {
    "VORNName": "Greenhouse \u00e9 2",
    "displayDateFMT": "yyyy-MM-dd HH:mm",
    "fileDateFMT": "dd.MM.yyyy HH:mm:ss",
    "fileNumberFMT": "%.2f",
    "fileFieldSEP": ",",
    "fileRecordSEP": "\r\n",
    "file_path": "/tmp/greenhouse.xls",
    "file_pathBookmark": b"\x00\x01bookmark\xff",
    "writeTempC": False, "writeTempF": True, "writeDPC": False, "writeDPF": True, "writeRH": False,
    "displayC": False, "startOnConnect": False, "resumeRecording": False,
    "miniWindowFloats": False,
    "durationSeconds": 90.5,
    "ALRM_Name": "Ann O'Neil",
    "ALRM_Email": "ann@example.org",
    "ALRM_active": True, "ALRM_1hour": False, "ALRM_temp": True, "ALRM_dewpt": True,
    "ALRM_relh": True, "ALRM_disconnect": True,
    "ALRM_hitemp": 100.4, "ALRM_lotemp": 41.0, "ALRM_hidewpt": 77.0, "ALRM_lodewpt": 35.6,
    "ALRM_hirelh": 65.0, "ALRM_lorelh": 30.0,
}

write("other_writer.plist", archive("VORNPrefs", OTHER))
# The root object is of another class: not a preferences record.
write("wrong_class.plist", archive("NSDictionary", OTHER))
