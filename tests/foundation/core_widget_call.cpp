// A unit of logic that calls a widget, as a core unit would if a window's code slipped into it.
// Compiled only by the core_without_widgets suite, which expects the link to fail on it: the
// logic targets and their support bring no widget symbol. The class is visible as Qt's own is,
// so the link would succeed if the widgets module came along.

class __attribute__((visibility("default"))) QWidget {
public:
    void show();
};

void ShowProbeWidget(QWidget* w)
{
    w->show();
}
