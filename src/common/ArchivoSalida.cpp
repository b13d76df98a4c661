#include "common/ArchivoSalida.h"

#include "common/ArchivosBaseSqlite.h"

namespace norvane {

ArchivoSalida::ArchivoSalida(const QString &ruta) : QSaveFile(ruta) {}

bool ArchivoSalida::open(OpenMode modo)
{
    const QString pedido = fileName();
    m_rechazo = RechazoDeEscritura(pedido);
    if (!m_rechazo.isEmpty()) {
        setErrorString(m_rechazo);
        return false;
    }
    // The name looked at is the one written: no link is followed later.
    setFileName(DestinoDeEscritura(pedido));
    const bool abierto = QSaveFile::open(modo);
    if (!abierto)
        setFileName(pedido);
    return abierto;
}

} // namespace norvane
