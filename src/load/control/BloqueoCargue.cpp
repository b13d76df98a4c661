#include "load/control/BloqueoCargue.h"

#include "db/ProveedorCerrojos.h"
#include "db/Database.h"
#include "load/checks/LoadContext.h"
#include "load/readers/LectorDatos.h"

namespace norvane {

const QString kMsgEsperaRemision = QStringLiteral("      Esperando a que termine el cargue de la remisión ");

QStringList remisionesDelConjunto(const LoadContext &ctx)
{
    QStringList claves;
    for (const EntradaControl &e : ctx.MatrizControl) {
        if (e.archivo.isEmpty())
            continue;
        // As the reader keys the lines: a provider set's correction
        // remission replaces the file's number.
        const QString clave = (ctx.RipsIPS && !ctx.RemisionCorreccion.isEmpty() ? e.codigo + ctx.RemisionCorreccion
                                                                                 : claveArchivo(e))
                                  .trimmed()
                                  .toUpper();
        if (!clave.isEmpty() && !claves.contains(clave))
            claves << clave;
    }
    // One order for every load: two sets that share two remissions never
    // wait for each other both ways.
    claves.sort();
    return claves;
}

BloqueoCargue::BloqueoCargue() = default;

BloqueoCargue::~BloqueoCargue()
{
    // The later taken first given back.
    while (!m_cerrojos.empty()) {
        m_cerrojos.back()->liberar();
        m_cerrojos.pop_back();
    }
}

bool BloqueoCargue::tomar(LoadContext &ctx, const QStringList &remisiones)
{
    if (!ctx.db)
        return true;
    for (const QString &clave : remisiones) {
        std::unique_ptr<CerrojoRemision> c = ctx.db->dialecto().cerrojos().cerrojoRemision(*ctx.db, clave);
        if (!c->esperar(ctx.monitor, kMsgEsperaRemision + clave + QStringLiteral(" en otro equipo"))) {
            m_cerrojos.clear();
            return false;
        }
        m_cerrojos.push_back(std::move(c));
    }
    return true;
}

} // namespace norvane
