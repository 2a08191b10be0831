#include "common/pieceremoval.h"

#include "common/messages.h"

namespace shopdesk {

PieceRemoval askPieceRemoval(const QString &quantityText, QWidget *parent)
{
    const int chosen = Messages::choose(
        QStringLiteral("该货物有（") + quantityText +
            QStringLiteral("）件\r\n按全部删除则删除整行！\r\n按删除一件则数量减一，取消则不删除"),
        {QStringLiteral("全部删除"), QStringLiteral("删除一件")}, QStringLiteral("询问"), MsgIcon::Information, parent);
    switch (chosen) {
    case 0:
        return PieceRemoval::WholeLine;
    case 1:
        return PieceRemoval::OnePiece;
    default:
        return PieceRemoval::Keep;
    }
}

} // namespace shopdesk
