#pragma once
// The splash window shown while the program connects and the user logs in.

#include <QWidget>

class TFrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TFrmSplash(QWidget* parent = nullptr);
    // Shows the window centred on the desktop and paints it at once.
    void showAndPaint();
};
