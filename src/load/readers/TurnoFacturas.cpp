/*
 * Lets one load at a time store invoice files, through a database lock held from tomar until
 * liberar or the destructor. necesario must be asked first, because tomar uses the database
 * without testing for it.
 */
#include "load/readers/TurnoFacturas.h"

#include "db/CerrojoRemision.h"
#include "db/Database.h"
#include "load/checks/LoadContext.h"
#include "load/storage/ColumnasAlmacen.h"
#include "load/storage/ControlUnicidad.h"
#include "load/storage/TransaccionArchivo.h"

namespace norvane {

const QString kMsgEsperaFacturas = QStringLiteral("      Esperando a que otro equipo termine de almacenar sus facturas");

const QString TurnoFacturas::kClave = QStringLiteral("FACTURAS");

TurnoFacturas::TurnoFacturas(LoadContext &ctx) : m_ctx(ctx) {}

TurnoFacturas::~TurnoFacturas()
{
    liberar();
}

bool TurnoFacturas::necesario(TipoArchivo tipo, Estructura estructura) const
{
    if (!m_ctx.db || tipo != TipoArchivo::AF)
        return false;
    const MapaTabla *mapa = mapaTabla(tipo, estructura);
    return mapa && ControlUnicidad::controlada(m_ctx, QLatin1String(mapa->tabla));
}

bool TurnoFacturas::tomar()
{
    if (m_cerrojo)
        return true;
    std::unique_ptr<CerrojoRemision> c = m_ctx.db->dialecto().cerrojo(*m_ctx.db, kClave, EspacioCerrojo::Facturas);
    try {
        if (!c->esperar(m_ctx.monitor, kMsgEsperaFacturas))
            return false;
    } catch (const DbError &ex) {
        throw FallaArchivo(ex);
    }
    // Kept only after the wait succeeds, so a set m_cerrojo means the turn is held. After a cancel
    // or an error the local lock object just goes out of scope.
    m_cerrojo = std::move(c);
    return true;
}

void TurnoFacturas::liberar()
{
    if (m_cerrojo) {
        m_cerrojo->liberar();
        m_cerrojo.reset();
    }
}

} // namespace norvane
