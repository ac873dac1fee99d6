#include "foundation/binding/LibraryBinding.h"

#include "foundation/General.h"
#include "foundation/IniFile.h"

#include <QFile>

#include <dlfcn.h>

namespace zo {

LibraryBinding::LibraryBinding(const char* file, QString missingMessage, std::vector<const char*> names)
    : m_file(file)
    , m_missingMessage(std::move(missingMessage))
    , m_names(std::move(names))
    , m_addresses(m_names.size(), nullptr)
{ }

LibraryBinding::~LibraryBinding()
{
    unload();
}

void LibraryBinding::load()
{
    if (m_loadedOnce)
        return;
    m_loadedOnce = true;
    // By its path in the folder of the deliverable that asks, the file its RUNPATH $ORIGIN names:
    // spelled out, so that a dlopen made on the deliverable's behalf (the sanitizer runtime
    // intercepts dlopen and calls it from its own library, whose RUNPATH is not ours) finds the
    // same file. RTLD_NODELETE: windows and objects a library made may outlive the last reference.
    const QByteArray path = QFile::encodeName(DeliverableFolder()) + '/' + m_file;
    m_handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!m_handle) {
        if (qEnvironmentVariableIsSet("ZENTORO_TRACE_LOAD"))
            qWarning("%s: %s", path.constData(), dlerror());
        SoundMessageDlg(m_missingMessage, MsgKind::Error, mbOK, 0);
        return;
    }
    for (size_t i = 0; i < m_names.size(); ++i)
        m_addresses[i] = dlsym(m_handle, m_names[i]);
}

void LibraryBinding::unload()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
    std::fill(m_addresses.begin(), m_addresses.end(), nullptr);
}

void* LibraryBinding::address(const char* name) const
{
    for (size_t i = 0; i < m_names.size(); ++i)
        if (qstrcmp(m_names[i], name) == 0)
            return m_addresses[i];
    return nullptr;
}

void LibraryBinding::reportUnset(const char* name) const
{
    SoundMessageDlg(
        QString("The operation %1 of %2 is not available.").arg(QLatin1String(name), QLatin1String(m_file)),
        MsgKind::Error, mbOK, 0);
}

LoadSteps::LoadSteps(std::vector<LibraryBinding*> bindings)
    : m_bindings(std::move(bindings))
{ }

LoadSteps::~LoadSteps()
{
    for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it)
        (*it)->unload();
}

void LoadSteps::run()
{
    if (m_ran)
        return;
    m_ran = true;
    for (LibraryBinding* b : m_bindings)
        b->load();
}

} // namespace zo
