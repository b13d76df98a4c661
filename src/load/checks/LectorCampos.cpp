/*
 * Cuts a line at its commas, one field per call, by moving a pair of 1-based positions forward.
 */
#include "load/checks/LectorCampos.h"

namespace norvane {

QString LectorCampos::LeerCampo()
{
    m_inicio = m_fin + 1;
    // In "A," the second call still gives an empty last field; from the third on, this branch
    // holds m_fin at the end.
    if (m_inicio > m_linea.size() + 1) {
        m_fin = m_linea.size() + 1;
        return {};
    }
    const qsizetype coma = m_linea.indexOf(u',', m_inicio - 1);
    m_fin = coma >= 0 ? coma + 1 : m_linea.size() + 1;
    return m_linea.sliced(m_inicio - 1, m_fin - m_inicio).trimmed().toString();
}

} // namespace norvane
