#pragma once

class QWidget;

namespace platform {

// Integer tags on views, found again from a root view the way a phone user interface does.
void setTag(QWidget *view, int tag);
// The view's tag; 0 when none was set.
int tag(const QWidget *view);
// `root` itself when it carries the tag, else its first descendant that does (depth first, in child order),
// else nullptr.
QWidget *viewWithTag(QWidget *root, int tag);

} // namespace platform
