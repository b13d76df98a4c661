/*
 * Turns the single, non-blocking attempt of an engine's lock into a polling wait that keeps the
 * interface running between attempts.
 */
#include "db/CerrojoRemision.h"

#include "common/MonitorProceso.h"

#include <QThread>

namespace norvane {

namespace {

// How often a waiting load asks again (ms).
constexpr int kIntervalo = 100;

} // namespace

bool CerrojoRemision::esperar(MonitorProceso &monitor, const QString &aviso)
{
    bool avisado = aviso.isEmpty();
    while (!intentar()) {
        if (!avisado) {
            monitor.lineaPaso(aviso);
            avisado = true;
        }
        monitor.cederInterfaz();
        // Asked right after the interface has run, so a cancel made there skips the sleep.
        if (monitor.cancelado())
            return false;
        QThread::msleep(kIntervalo);
    }
    return true;
}

} // namespace norvane
