/*
 * Handles the photo step after a school run's last point. photoTaken starts an upload that sets
 * photoUploadPending and emits SendPhotoUpload. photoUploadReplied clears the pending flag and
 * either sets photoUploaded or asks for a retry. continueAfterPhoto then ends the photo wait and
 * either finishes the run or resumes it.
 */
#include "run/RunEngine.h"

#include <utility>

// RunEngine's photo after a school run's last point.

using Type = RunEvent::Type;

QList<RunEvent> RunEngine::photoTaken()
{
    if (!m_ended && m_run.photoWait && !m_run.photoUploadPending && !m_run.photoUploaded)
        uploadPhoto();
    return takeEvents();
}

void RunEngine::uploadPhoto()
{
    // The guard is repeated here because the method can also be called without photoTaken. It
    // allows one upload in flight at a time and none after a success.
    if (!m_run.photoWait || m_run.photoUploadPending || m_run.photoUploaded)
        return;
    // Without the run's id the photo has nowhere to go: the runner is told so, rather than left waiting.
    if (m_runId.isEmpty()) {
        showAlert(uploadFailedTag, QStringLiteral("上传照片失败，请重试..."), {QStringLiteral("重试")},
                  QStringLiteral("警告"));
        return;
    }
    m_run.photoUploadPending = true;
    RunEvent upload{Type::SendPhotoUpload};
    upload.runId = m_runId;
    emitEvent(std::move(upload));
}

QList<RunEvent> RunEngine::photoCancelled()
{
    if (!m_ended && m_run.photoWait && !m_run.photoUploaded)
        showInfo(QStringLiteral("您取消了拍照，必须完成拍照可以进行游戏哦!"));
    return takeEvents();
}

QList<RunEvent> RunEngine::photoUploadReplied(bool accepted, bool confirmed)
{
    // A reply is dropped if no upload is pending, for example a late or repeated reply.
    if (m_ended || !m_run.photoUploadPending)
        return {};
    m_run.photoUploadPending = false;
    if (accepted) {
        m_run.photoUploaded = true;
        emitEvent(Type::ShowPhotoButton, 0);
        showAlert(uploadedTag, QStringLiteral("已上传照片成功，请点击继续按钮继续跑步!"),
                  {QStringLiteral("继续")});
    } else {
        showAlert(uploadFailedTag,
                  confirmed ? QStringLiteral("上传照片失败，请重试...")
                            : QStringLiteral("网络不稳定，未能确认照片是否已上传，请重试..."),
                  {QStringLiteral("重试")}, QStringLiteral("警告"));
    }
    return takeEvents();
}

void RunEngine::continueAfterPhoto()
{
    if (!m_run.photoWait || !m_run.photoUploaded)
        return;
    m_run.photoWait = false;
    // If the distance already covers the level length, the run ends here rather than resuming.
    if (m_run.distances >= m_levelLength) {
        finish();
        return;
    }
    emitEvent(Type::ClearOverlays);
    showInfo(runOnText);
    // Before "Go!" the countdown starts the tick itself.
    if (m_run.gameStart)
        resumeTick();
}
