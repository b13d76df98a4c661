/*
 * Holds the price catalogues in memory, marks on them what one contract has agreed, and writes the
 * result back as a full replacement. The catalogues must be loaded first: consultar looks each
 * stored row up by tariff type and code, so on empty catalogues every row would land in the
 * kept-aside list. registrar writes for the contract consultar last remembered, and reiniciar
 * forgets it. Discounts are fractions in the table and percent numbers in memory.
 */
#include "contracts/Portafolio.h"

#include "contracts/Montos.h"
#include "db/Database.h"
#include "db/SqlQuery.h"

namespace norvane::contratos {

namespace {

struct DatosTarifa
{
    const char *tipo;
    const char *leyenda;
    const char *estado;
    const char *consulta;
};

// Indexed by int(Tarifa), so the entries must stand in the enum's order. Each query returns code,
// name and value in that order, because cargar reads them by position.
const DatosTarifa kDatos[kTarifas] = {
    {"CU", "Tarifa Cups", "Cargando Procedimientos Cups ...",
     "SELECT Cod_Cups, Nombre_Cups, Valor_Cups FROM Cups ORDER BY Cod_Cups"},
    {"SO", "Tarifa SOAT", "Cargando Procedimientos SOAT ...",
     "SELECT Cod_Soat, Nombre_Coat, Valor_Soat FROM Soat ORDER BY Cod_Soat"},
    {"IS", "Tarifa ISS", "Cargando Procedimientos ISS ...",
     "SELECT Cod_Iss, Nombre_ISS, Valor_ISS FROM TarifaISS ORDER BY Cod_Iss"},
};

} // namespace

QString tipoTarifa(Tarifa t)
{
    return QLatin1String(kDatos[int(t)].tipo);
}

// The match is exact, capitals and blanks included: "cu" gives no tariff, and consultar then keeps
// that row aside.
std::optional<Tarifa> tarifaDeTipo(const QString &tipo)
{
    for (int i = 0; i < kTarifas; ++i)
        if (tipo == QLatin1String(kDatos[i].tipo))
            return Tarifa(i);
    return std::nullopt;
}

QString leyendaTarifa(Tarifa t)
{
    return QLatin1String(kDatos[int(t)].leyenda);
}

QString estadoCargaTarifa(Tarifa t)
{
    return QLatin1String(kDatos[int(t)].estado);
}

// The discount is a percent number, not a fraction, and is not limited here: 1000 less 10 gives
// 900, and 0.25 less 50 gives 0.125, which rounds to 0.12.
double ValorPactado(double tarifa, double porcentaje)
{
    return RedondearPar(tarifa - porcentaje * tarifa / 100.0, 2);
}

void Catalogo::cargar(const Database &db, Tarifa t)
{
    // The old rows and index go before the query runs, so a failed load leaves none of the
    // previous catalogue behind.
    m_filas.clear();
    m_primera.clear();
    m_indexado = false;
    SqlQuery q(db, QLatin1String(kDatos[int(t)].consulta), "catálogo de tarifas");
    q.exec();
    while (q.next()) {
        FilaPortafolio &f = m_filas.emplace_back();
        f.codigo = q.value(0).toString();
        f.nombre = q.value(1).toString();
        f.tarifa = q.value(2).toDouble();
        f.pactado = f.tarifa;
    }
}

void Catalogo::agregar(FilaPortafolio f)
{
    m_filas.append(std::move(f));
    m_indexado = false;
}

void Catalogo::reiniciar()
{
    for (FilaPortafolio &f : m_filas) {
        f.contratado = false;
        f.porcentaje = 0;
        f.pactado = f.tarifa;
    }
}

// A code changed through fila() does not mark the index stale; only cargar and agregar do.
int Catalogo::buscar(const QString &codigo) const
{
    if (!m_indexado) {
        m_primera.clear();
        m_primera.reserve(m_filas.size());
        // A code the catalogue repeats is found at its first row.
        for (int i = 0; i < m_filas.size(); ++i)
            if (!m_primera.contains(m_filas.at(i).codigo))
                m_primera.insert(m_filas.at(i).codigo, i);
        m_indexado = true;
    }
    return m_primera.value(codigo, -1);
}

void Portafolio::cargarCatalogos(const Database &db)
{
    for (int i = 0; i < kTarifas; ++i)
        m_catalogos[i].cargar(db, Tarifa(i));
}

void Portafolio::reiniciar()
{
    for (Catalogo &c : m_catalogos)
        c.reiniciar();
    m_noUbicadas.clear();
    m_contrato.clear();
}

void Portafolio::consultar(const Database &db, const QString &numContrato)
{
    // Without this reset, marks of the contract consulted before would stay on rows the new one
    // lacks and be saved under its number.
    reiniciar();
    m_contrato = numContrato;
    SqlQuery q(db,
               QStringLiteral("SELECT Cod_Servicio, Cod_Cups, Nombre_Servicio, Tipo_Tarifa, Valor_Tarifa, Descuento "
                              "FROM Portafolio_Servicios_V WHERE Num_Contrato = ? ORDER BY Tipo_Tarifa"),
               "portafolio");
    q.bind(numContrato).exec();
    while (q.next()) {
        FilaGuardada g{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString(), q.value(4), q.value(5)};
        const std::optional<Tarifa> t = tarifaDeTipo(g.tipoTarifa);
        const int i = t ? catalogo(*t).buscar(g.codCups) : -1;
        if (i < 0) {
            m_noUbicadas << g;
            continue;
        }
        FilaPortafolio &f = catalogo(*t).fila(i);
        if (f.contratado) {
            // A second stored row of one code: the grid shows the first.
            m_noUbicadas << g;
            continue;
        }
        f.contratado = true;
        // A stored 0.1 becomes 10 here; registrar divides by 100 again.
        f.porcentaje = g.descuento.toDouble() * 100.0;
        // The agreed value is taken as stored, not recomputed, so a tariff changed since then does
        // not move it.
        f.pactado = g.valorTarifa.toDouble();
    }
}

void Portafolio::registrar(const Database &db) const
{
    Transaccion t(db, "registro del portafolio");
    db.ejecutar(QStringLiteral("DELETE FROM Portafolio_Servicios_V WHERE Num_Contrato = ?"), {m_contrato},
                "registro del portafolio");
    // One statement serves both loops below; each chain of binds must follow this column order.
    SqlQuery ins(db,
                 QStringLiteral("INSERT INTO Portafolio_Servicios_V (Num_Contrato, Cod_Servicio, Cod_Cups, "
                                "Nombre_Servicio, Tipo_Tarifa, Valor_Tarifa, Descuento) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 "registro del portafolio");
    const QString servicio = QStringLiteral("0999");
    const QString nombre = QStringLiteral(" ");
    for (int c = 0; c < kTarifas; ++c) {
        const QString tipo = tipoTarifa(Tarifa(c));
        const Catalogo &cat = m_catalogos[c];
        for (int i = 0; i < cat.filas(); ++i) {
            const FilaPortafolio &f = cat.fila(i);
            if (!f.contratado)
                continue;
            ins.bind(m_contrato).bind(servicio).bind(f.codigo).bind(nombre).bind(tipo).bind(f.pactado)
                .bind(f.porcentaje / 100.0).exec();
        }
    }
    // These go back with the service code, name, value and discount they were read with; the
    // discount is still a fraction, so it is not divided.
    for (const FilaGuardada &g : m_noUbicadas)
        ins.bind(m_contrato).bind(g.codServicio).bind(g.codCups).bind(g.nombreServicio).bind(g.tipoTarifa)
            .bind(g.valorTarifa).bind(g.descuento).exec();
    t.confirmar();
}

} // namespace norvane::contratos
