#include "load/readers/TurnoArchivo.h"

#include "db/CerrojoRemision.h"
#include "db/Database.h"
#include "load/checks/LoadContext.h"
#include "load/storage/ColumnasAlmacen.h"
#include "load/storage/ControlUnicidad.h"
#include "load/storage/TransaccionArchivo.h"

namespace norvane {

const QString kMsgEsperaFacturas = QStringLiteral("      Esperando a que otro equipo termine de almacenar sus facturas");
const QString kMsgEsperaArchivo = QStringLiteral("      Esperando a que otro equipo termine de almacenar su archivo ");

const QString TurnoArchivo::kClaveFacturas = QStringLiteral("FACTURAS");

TurnoArchivo::TurnoArchivo(LoadContext &ctx) : m_ctx(ctx) {}

TurnoArchivo::~TurnoArchivo()
{
    liberar();
}

QString TurnoArchivo::clave(const QString &tabla)
{
    if (tabla == QLatin1String("Rips_Servicios_Facturados") || tabla == QLatin1String("Rips_Totales"))
        return kClaveFacturas;
    return tabla.toUpper();
}

bool TurnoArchivo::necesario(TipoArchivo tipo, Estructura estructura) const
{
    if (!m_ctx.db)
        return false;
    const MapaTabla *mapa = mapaTabla(tipo, estructura);
    return mapa && !mapa->claveConRemision && ControlUnicidad::controlada(m_ctx, QLatin1String(mapa->tabla));
}

bool TurnoArchivo::tomar(TipoArchivo tipo, Estructura estructura)
{
    const MapaTabla *mapa = mapaTabla(tipo, estructura);
    if (!mapa)
        return true;
    const QString k = clave(QLatin1String(mapa->tabla));
    if (m_cerrojo && m_clave == k)
        return true;
    liberar();
    std::unique_ptr<CerrojoRemision> c = m_ctx.db->dialecto().cerrojo(*m_ctx.db, k, EspacioCerrojo::Facturas);
    try {
        if (!c->esperar(m_ctx.monitor, k == kClaveFacturas ? kMsgEsperaFacturas : kMsgEsperaArchivo + codigoTipo(tipo)))
            return false;
    } catch (const DbError &ex) {
        throw FallaArchivo(ex);
    }
    m_cerrojo = std::move(c);
    m_clave = k;
    return true;
}

void TurnoArchivo::liberar()
{
    if (m_cerrojo) {
        m_cerrojo->liberar();
        m_cerrojo.reset();
    }
}

} // namespace norvane
