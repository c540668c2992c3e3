/*
 * Only a number above every accepted one passes; an equal number is refused.
 */
#include "store/PurchaseSequence.h"

bool PurchaseSequence::accept(qint64 number)
{
    if (number <= m_applied)
        return false;
    m_applied = number;
    return true;
}
