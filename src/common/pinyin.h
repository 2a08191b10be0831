#pragma once
#include <QString>

namespace shopdesk {
// Search key 首拼 of a name: the first letter of each Chinese character's
// pinyin initial (zh/ch/sh give z/c/s, y and w count as initials); a
// syllable beginning with a, o or e, and every other character (letters,
// digits, signs), contributes the character itself in half-width form.
QString pinyinInitials(const QString &name);
} // namespace shopdesk
