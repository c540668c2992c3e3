/*
 * Keeps each tag as a dynamic Qt property on the widget and searches a widget tree for it by
 * recursion.
 */
#include "platform/ui/ViewTag.h"

#include <QVariant>
#include <QWidget>

namespace platform {

namespace {
constexpr const char *tagProperty = "platformViewTag";
}

void setTag(QWidget *view, int tag)
{
    view->setProperty(tagProperty, tag);
}

int tag(const QWidget *view)
{
    // An unset property gives an invalid QVariant, whose toInt() is 0. So searching for tag 0
    // matches the first untagged view, often the root itself.
    return view->property(tagProperty).toInt();
}

QWidget *viewWithTag(QWidget *root, int tag)
{
    if (!root)
        return nullptr;
    if (platform::tag(root) == tag)
        return root;
    for (QObject *child : root->children())
        if (auto *childView = qobject_cast<QWidget *>(child))
            if (QWidget *found = viewWithTag(childView, tag))
                return found;
    return nullptr;
}

} // namespace platform
