// The program zo_core_link_check: every unit of the logic targets linked whole, so that a symbol
// of Qt's widgets module in any of them fails the build. It is never run for its own sake.

#ifdef ZO_PROBE_WIDGET_CALL
class QWidget;
void ShowProbeWidget(QWidget* w);
#endif

int main(int argc, char**)
{
#ifdef ZO_PROBE_WIDGET_CALL
    if (argc > 1)
        ShowProbeWidget(nullptr);
#else
    (void)argc;
#endif
    return 0;
}
