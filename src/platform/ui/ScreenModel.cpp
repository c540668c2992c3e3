/*
 * Keeps the loading state and its text, and turns an album save into a failure message or a
 * notice.
 */
#include "platform/ui/ScreenModel.h"

#include "platform/media/PhotoAlbum.h"

namespace platform {

void ScreenModel::setLoading(bool loading, const QString &text)
{
    // Text counts only while loading, so setLoading(false, "x") when already idle compares empty
    // with empty and sends nothing.
    const QString shownText = loading ? text : QString();
    if (loading == m_loading && shownText == m_loadingText)
        return;
    m_loading = loading;
    m_loadingText = shownText;
    emit loadingChanged(loading);
}

void ScreenModel::savePicture(const QImage &picture)
{
    if (!PhotoAlbum::save(picture)) {
        emit error(QStringLiteral("保存失败"));
        return;
    }
    emit prompt({.title = {},
                 .message = QStringLiteral("成功保存到相册"),
                 .buttons = {{Prompt::cancelTitle(), {}}, {Prompt::okTitle(), {}}}});
}

} // namespace platform
