#pragma once
// The program's own pictures, painted in code: the toolbar images, the product picture of the
// splash window, the logo panel and the about box.

#include <QIcon>
#include <QPixmap>

namespace zo::app {

enum class ToolImage { Sale, Inventory, Customer, Finance, User, Admin, Exit, About, Help };

QIcon ToolIcon(ToolImage image);
// A wheel with a gear inside, the product's mark, on a transparent ground.
QPixmap ProductPicture(int size);

} // namespace zo::app
