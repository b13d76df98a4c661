/*
 * Holds a run's title, logs, counters and button states in plain members, for the caller to
 * inspect. Counter resets go through the virtual fijarContador(), so each monitor applies them in
 * its own way.
 */
#include "common/MonitorProceso.h"

namespace norvane {

void MonitorProceso::reiniciarContadores()
{
    for (Contador c : {Leidos, Insertados, Repetidos, Rechazados})
        fijarContador(c, 0);
}

void MonitorSinVentanas::reiniciar()
{
    m_cancelado = false;
    m_pasos.clear();
    m_proceso.clear();
}

void MonitorSinVentanas::cerrar()
{
    // As windows opened afresh: everything back to its first state.
    m_titulo.clear();
    m_rotulos = Rotulos::Cargue;
    m_contadores = {};
    m_botonCancelar = m_botonImprimir = m_animando = m_contadoresVisibles = false;
    // Clears the cancel flag and logs; the m_alCeder hook survives closing.
    reiniciar();
}

void MonitorSinVentanas::fijarRotulos(Rotulos r)
{
    m_rotulos = r;
    m_contadoresVisibles = true;
    reiniciarContadores();
}

void MonitorSinVentanas::lineaPaso(const QString &linea)
{
    m_pasos += u'\n' + linea;
}

void MonitorSinVentanas::lineaProceso(const QString &linea)
{
    m_proceso += u'\n' + linea;
}

void MonitorSinVentanas::cederInterfaz()
{
    // The hook receives this monitor, so it can request a cancel that the run sees at its next
    // cancelado().
    if (m_alCeder)
        m_alCeder(*this);
}

} // namespace norvane
