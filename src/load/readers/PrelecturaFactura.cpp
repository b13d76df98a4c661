/*
 * Cuts the leading fields off a raw line, picks the provider code among them and, when the
 * database knows it as an institution, enters it in the set's translation table. registrar drives
 * the work: camposConComa splits, and esInstitucion answers from the codes already asked before it
 * queries. The query object is built at the first code that needs it and bound again for the later
 * ones.
 */
#include "load/readers/PrelecturaFactura.h"

#include "db/SqlQuery.h"
#include "load/checks/LoadContext.h"

namespace norvane {

namespace {

// Fields 1 to `hasta` of the line, each only when a comma follows it.
int camposConComa(QStringView linea, int hasta, QStringView *campos)
{
    // The views point into the text of `linea` without copying it, so whatever must outlive the
    // line is turned into a QString by the caller.
    qsizetype inicio = 0;
    int k = 0;
    while (k < hasta) {
        const qsizetype coma = linea.indexOf(u',', inicio);
        // With "a,b,c" and `hasta` 7 the loop ends here with 2 fields: no comma follows the "c".
        if (coma < 0)
            break;
        campos[k++] = linea.sliced(inicio, coma - inicio);
        inicio = coma + 1;
    }
    return k;
}

} // namespace

PrelecturaFactura::PrelecturaFactura(LoadContext &ctx) : m_ctx(ctx) {}

PrelecturaFactura::~PrelecturaFactura() = default;

bool PrelecturaFactura::esInstitucion(const QString &codigo)
{
    const auto it = m_respuestas.constFind(codigo);
    if (it != m_respuestas.cend())
        return *it;
    if (!m_ctx.db)
        return false;
    try {
        if (!m_consulta)
            m_consulta = std::make_unique<SqlQuery>(
                *m_ctx.db,
                m_ctx.db->dialecto().limitar(
                    QStringLiteral("SELECT Cod_Institucion FROM Institucion WHERE Cod_Institucion = ?"), 1),
                "institución del prestador");
        m_consulta->bind(codigo).exec();
        const bool hay = m_consulta->next();
        m_consulta->terminar();
        // Only answers the database gave are kept. A DbError leaves before this line, so the same
        // code is asked again the next time it comes.
        m_respuestas.insert(codigo, hay);
        return hay;
    } catch (const DbError &) {
        // Not registered; the records that carry the code say so.
        return false;
    }
}

void PrelecturaFactura::registrar(const QString &linea, Estructura estructura)
{
    QStringView campos[7];
    const bool ips = estructura == Estructura::IPS;
    // An empty field 7 leaves FechaInicioAF empty, so the next invoice line is again cut into
    // seven fields; once the date is set, one is enough.
    const int tomar = (ips && m_ctx.FechaInicioAF.isEmpty()) ? 7 : (ips ? 1 : 2);
    const int n = camposConComa(linea, tomar, campos);
    if (ips && n >= 7 && m_ctx.FechaInicioAF.isEmpty())
        m_ctx.FechaInicioAF = campos[6].toString();
    const int posicion = ips ? 1 : 2;
    if (n < posicion || campos[posicion - 1].size() != 12)
        return;
    const QString codigo = campos[posicion - 1].toString();
    if (esInstitucion(codigo))
        m_ctx.matrizCodIps.cargar(codigo, codigo);
}

} // namespace norvane
