#pragma once
// Deleting a line of several pieces: the whole line, one piece, or nothing.
#include <QString>

class QWidget;

namespace shopdesk {

enum class PieceRemoval { Keep, WholeLine, OnePiece };

// Asks which, with Cancel (keep the line as it is) the default.
PieceRemoval askPieceRemoval(const QString &quantityText, QWidget *parent);

} // namespace shopdesk
