#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The Mac OS Roman character set: one byte per character, both ways.
namespace MacRoman {

// The text's bytes; none when any character has no Mac OS Roman byte.
std::optional<QByteArray> encode(const QString& text);

// The bytes as text, one character per byte (every byte has a character).
QString decode(const QByteArray& bytes);

}  // namespace MacRoman
