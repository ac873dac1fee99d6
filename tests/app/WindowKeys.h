#pragma once
// The keyboard rules every window keeps, as checks over what a window shows now. Each returns
// the faults found, one line each, naming the window's controls; an empty list when there are
// none.

#include <QString>
#include <QStringList>

class QWidget;

namespace zo::test {

// Access keys: the "&" letters of the push buttons, check boxes, radio buttons, tool buttons,
// captions with a buddy, tabs, group boxes and menu-bar titles shown together, and the Alt+letter
// shortcuts of the window, are unique; a push button whose text has a letter or digit has one.
QStringList AccessKeyProblems(QWidget* window);

// Tab order: the controls Tab stops at (shown, enabled, taking focus by Tab, not a part of another
// control) follow the reading order. Reading order goes block by block: a window, a group box, a
// tab page or a layout inside one is a block whose pieces (controls, and the blocks nested in it)
// are read in rows, top to bottom, and each row left to right; two pieces share a row when their
// tops lie within half the smaller one's height of each other. A block is read whole before the
// piece after it, so a column of fields beside a list is read after the list, top to bottom.
QStringList TabOrderProblems(QWidget* window);

// A list that drives a form: a mouse click on a row loads it (a click on the second row shows
// another row than a click on the first), and moving to a row with the arrow keys shows in the
// window just what a click on that row shows, a click after the keys too (the texts, check marks
// and enabled states of every control outside the list). The list (object name listName) needs
// two rows; the tab pages that hold it are brought to the front.
QStringList ListDrivesFormProblems(QWidget* window, const QString& listName);

} // namespace zo::test
