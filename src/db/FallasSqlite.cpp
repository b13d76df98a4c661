/*
 * Maps SQLite's numeric result code to a ClaseFalla, leaving the text and error type unread.
 */
#include "db/FallasSqlite.h"

namespace norvane {

ClaseFalla FallasSqlite::clase(const QString &codigoNativo, const QString &, QSqlError::ErrorType) const
{
    bool ok = false;
    // The mask folds an extended code into its primary one: 261 & 0xFF is 5, so it counts as
    // Bloqueo.
    const int codigo = codigoNativo.toInt(&ok) & 0xFF;
    if (!ok)
        return ClaseFalla::Otra;
    switch (codigo) {
    case 5:  // busy
    case 6:  // locked
        return ClaseFalla::Bloqueo;
    case 8: return ClaseFalla::SoloLectura;
    case 10: return ClaseFalla::FallaDisco;
    case 11: return ClaseFalla::Danada;
    case 13: return ClaseFalla::DiscoLleno;
    case 14: return ClaseFalla::SinAbrir;
    default: return ClaseFalla::Otra;
    }
}

} // namespace norvane
