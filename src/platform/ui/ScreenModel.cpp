#include "platform/ui/ScreenModel.h"

namespace platform {

void ScreenModel::setLoading(bool loading, const QString &text)
{
    const QString shownText = loading ? text : QString();
    if (loading == m_loading && shownText == m_loadingText)
        return;
    m_loading = loading;
    m_loadingText = shownText;
    emit loadingChanged(loading);
}

} // namespace platform
