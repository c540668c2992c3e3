#pragma once

#include <QtGlobal>

// The order of the store's purchases across every shop open at once (a shop opened from another's tab stands
// on it). Each purchase takes a number when its request leaves, and so does a read of the wallet after a
// purchase's answer was lost. The wallet a purchase's reply confirms is applied only when no later number's
// wallet was applied before it, so a reply overtaken by a later one never puts the older balance back.
class PurchaseSequence
{
public:
    // The number of a purchase, or of a wallet read, about to be sent.
    qint64 next() { return ++m_sent; }
    // Whether the confirmed wallet of number `number` is newer than every one applied so far; if it is, it
    // counts as applied.
    bool accept(qint64 number);

private:
    qint64 m_sent = 0;
    qint64 m_applied = 0;
};
