/*
 * Produces the summary rows, their heights and the join QR image for the wizard's summary steps.
 */
#include "games/GameSummary.h"

#include "util/CreateQRCode.h"

QList<GameSummary::Row> GameSummary::rows(const GameInfo &game)
{
    return {
        {QStringLiteral("名称"), game.GameName()},
        {QStringLiteral("组别"), game.GameType()},
        {QStringLiteral("扫一扫加入比赛"), QString()},
        {QStringLiteral("日期"), game.GameDate()},
        {QStringLiteral("密码"), game.CheckCode()},
        {QStringLiteral("级别"), QStringLiteral("级别")},
        {QStringLiteral("公开赛"), QString()},
        {QStringLiteral("举办方"), game.Creater()},
        {QStringLiteral("区域"), QStringLiteral("区域")},
        {QStringLiteral("地址"), game.Address()},
        {QStringLiteral("简介"), game.Intro()},
    };
}

double GameSummary::rowHeight(int row)
{
    // Row 0, the name, is 50 points high and row 8, the region, 55; every other row is 44.
    switch (row) {
    case 0:
        return 50;
    case 8:
        return 55;
    default:
        return 44;
    }
}

QImage GameSummary::qrCode(const GameInfo &game)
{
    // An id of 0 or below gives a null image. Otherwise the code text is built from "Game" and the
    // id, then drawn as an image.
    if (game.GameId() <= 0)
        return {};
    const CreateQRCode codes;
    return codes.qrCodeImageWithString(codes.qrCodeWithString(QStringLiteral("Game"), game.GameId()));
}
