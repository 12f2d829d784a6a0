#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

#include "platform/scripting/AEDescriptor.h"

// Reading values out of Apple-event descriptors, and four-character codes as text. No function
// keeps state.
namespace KTStrLib {

// The receiver has an item under the keyword.
bool containsAETypeKeyWord(const AEDescriptor& descriptor, AEKeyword keyword);
// The item under the keyword as text; none when it is missing or is no text.
std::optional<QString> stringFromKeyedAEDescriptor(const AEDescriptor& descriptor,
                                                   AEKeyword keyword);
// The item under the keyword as a boolean; false when it is missing.
bool boolFromKeyedAEDescriptor(const AEDescriptor& descriptor, AEKeyword keyword);
// The item under the keyword as a signed 32-bit integer, widened; 0 when it is missing.
qint64 integerFromKeyedAEDescriptor(const AEDescriptor& descriptor, AEKeyword keyword);
// The item under the keyword as a 64-bit float; 0.0 when it is missing, NaN when it is there but
// holds no number.
double doubleFromKeyedAEDescriptor(const AEDescriptor& descriptor, AEKeyword keyword);
// The receiver has user-defined fields (an item under 'usrf').
bool isUserAERecordType(const AEDescriptor& descriptor);

// A plain value chosen by the descriptor type: a 32-bit int for whole numbers (0 when the value
// does not fit), a double for floats, a bool for 'true' and 'fals', a URL for 'furl', a list, a
// dictionary of the user-defined fields for a record, a text for 'utf8' and 'utxt', the data bytes
// for any other type. None when a float cannot be read or a 'furl' holds no URL.
std::optional<QVariant> objectValue(const AEDescriptor& descriptor);
// The URL of a 'furl' descriptor; none for any other.
std::optional<QUrl> urlValue(const AEDescriptor& descriptor);
// The plain values of the items in order; items without one are left out.
QVariantList arrayFromDescriptor(const AEDescriptor& descriptor);

// "'tnvl'": the code's four characters between single quotes.
QString stringFromOSTypeCode(FourCharCode code);
// The code of such a text form; 0 for any other text.
FourCharCode OSTypeFromString(const QString& text);

}  // namespace KTStrLib

namespace KTVStrLib {

// The user-defined fields of a record, name → plain value; none for a descriptor that is not a
// record. Later names replace earlier ones; the keyword items are not included.
std::optional<QVariantMap> dictionaryFromDescriptor(const AEDescriptor& descriptor);
// The dictionary has the code's text form as a key.
bool containsOSTypeKey(const QVariantMap& dictionary, FourCharCode code);
// The value under the code's text form, or none.
std::optional<QVariant> objectForOSTypeKey(const QVariantMap& dictionary, FourCharCode code);

}  // namespace KTVStrLib
