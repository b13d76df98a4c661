/*
 * Checks the frequency table builder by counting the same services twice: CreaTablaReporte fills a
 * table in the database, and esperado works out the same rows in plain C++ from the fixture's
 * lists. leer turns the stored rows into the same map type, so a whole table is compared in one
 * step. The builder adds to the rows an operator already has, so BorraDatosTemporal has to run
 * before a table is built again for a fresh comparison. Other tests cover errors, the clean-up for
 * one operator, and the diagnosis groups of a newly created database.
 */
#include "FixtureSalud.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "reports/health/CriteriosSalud.h"
#include "reports/health/TablasFrecuencia.h"

#include <gtest/gtest.h>

#include <QMap>
#include <cmath>
#include <tuple>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::salud;

namespace {

// A row of a frequency table, keyed as the table groups it.
struct Clave
{
    QString municipio, eas;
    // Stays 0 in the tables without age ranges, both when read and when computed, so the keys
    // still match.
    int rango = 0;
    QString dx;
    bool operator==(const Clave &) const = default;
    // QMap tells keys apart by this order alone. A field left out here would merge rows that
    // differ only in that field.
    bool operator<(const Clave &o) const
    {
        return std::tie(municipio, eas, rango, dx) < std::tie(o.municipio, o.eas, o.rango, o.dx);
    }
};
// Equality covers the description and the whole list, so a missing counter column fails just as a
// wrong count does.
struct Cuentas
{
    QString descripcion;
    QList<qint64> valores; // Total, then the counters
    bool operator==(const Cuentas &) const = default;
};
using Filas = QMap<Clave, Cuentas>;

// Writes one line per row in key order, as municipality|administrator|range|diagnosis ->
// description, total and counters. The range is printed even where the table has none, as 0.
std::ostream &operator<<(std::ostream &os, const Filas &f)
{
    for (auto it = f.begin(); it != f.end(); ++it) {
        os << "\n  " << it.key().municipio.toStdString() << '|' << it.key().eas.toStdString() << '|' << it.key().rango
           << '|' << it.key().dx.toStdString() << " -> " << it.value().descripcion.toStdString();
        for (qint64 v : it.value().valores)
            os << ' ' << v;
    }
    return os;
}

class Frecuencia : public PruebaSalud
{
protected:
    // A null variant would turn into an empty string, so NULL gets a visible mark to keep the two
    // apart in the keys.
    QString valorTexto(const QVariant &v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); }

    // Reads by position, so it depends on the column order: municipality, administrator, range if
    // the table has one, diagnosis, description, total, counters. A column added among these
    // shifts every later value.
    Filas leer(TablaFrecuencia t, const QString &operador)
    {
        const bool rango = porRango(t);
        // Tables by user type have five counters, the sex and zone ones four. The lists in
        // esperado must keep the same sizes.
        const int contadores = porTipoUsuario(t) ? 5 : 4;
        SqlQuery q(db(), QStringLiteral("SELECT * FROM ") + nombreTabla(t) + QStringLiteral(" WHERE Usuario = ?"));
        q.bind(operador).exec();
        Filas f;
        while (q.next()) {
            int i = 0;
            Clave k;
            k.municipio = q.value(i++).toString();
            k.eas = valorTexto(q.value(i++));
            // The index moves on only when the column exists: the diagnosis is column 3 with
            // ranges and column 2 without.
            if (rango)
                k.rango = q.value(i++).toInt();
            k.dx = valorTexto(q.value(i++));
            Cuentas c;
            c.descripcion = q.value(i++).toString();
            // Runs one step more than the number of counters because the total comes first, which
            // gives 5 or 6 values.
            for (int j = 0; j <= contadores; ++j)
                c.valores << q.value(i++).toLongLong();
            // insert would silently replace an earlier row with the same key, so a duplicate is
            // reported before it is lost.
            EXPECT_FALSE(f.contains(k)) << "fila repetida";
            f.insert(k, c);
        }
        return f;
    }

    // What the table must hold, computed from the fixture's own lists.
    Filas esperado(const PeticionFrecuencia &p, const std::function<bool(const ServicioSalud &, const UsuarioSalud &)> &filtro = {})
    {
        // Each code gives its group of the 21, its group of the 298 and its name. Services with
        // any other diagnosis are left out of the expected rows.
        const QMap<QString, std::tuple<int, int, QString>> dx{
            {QStringLiteral("A000"), {1, 1, QStringLiteral("COLERA DEBIDO A VIBRIO CHOLERAE 01, BIOTIPO CHOLERAE")}},
            {QStringLiteral("J189"), {10, 169, QStringLiteral("NEUMONIA, NO ESPECIFICADA")}},
            {QStringLiteral("E440"), {4, 104, QStringLiteral("DESNUTRICION PROTEICOCALORICA MODERADA")}}};
        const QMap<int, QString> g21{{1, QStringLiteral("Ciertas enfermedades infecciosas y parasitarias")},
                                     {4, QStringLiteral("Enfermedades endocrinas, nutricionales y metabolicas")},
                                     {10, QStringLiteral("Enfermedades del sistema respiratorio")}};
        const QMap<int, QString> g298{{1, QStringLiteral("Colera")}, {104, QStringLiteral("Desnutricion")},
                                      {169, QStringLiteral("Neumonia")}};
        // Only users from these municipalities are counted; the others must leave no row at all.
        const QStringList conRegional{QStringLiteral("05001"), QStringLiteral("05002"), QStringLiteral("05088")};
        const bool rango = porRango(p.tabla);
        const bool tipo = porTipoUsuario(p.tabla);
        Filas f;
        for (const ServicioSalud &s : serviciosSalud()) {
            if (s.servicio != int(p.servicio) || !dx.contains(s.dx))
                continue;
            // Plays the part of the SQL join: remission, document type and number must all agree,
            // and a service counts once for each user that matches.
            for (const UsuarioSalud &u : usuariosSalud()) {
                if (u.remision != s.remision || u.tipo != s.tipo || u.numero != s.numero)
                    continue;
                const QString mun = u.departamento + u.municipio;
                if (!conRegional.contains(mun) || (filtro && !filtro(s, u)))
                    continue;
                // Unit 1 is years, 2 is months, and anything else is taken as days. So 10 years
                // are 3652.5 days and 12 months are 360, which is still inside a range of 0 to
                // 364.
                const double dias = u.tipoEdad == 1 ? u.edad * 365.25 : u.tipoEdad == 2 ? u.edad * 30.0 : u.edad;
                // Without ranges the single 0 makes the counting loop below run once.
                QList<int> rangos{0};
                if (rango) {
                    rangos.clear();
                    // Both ends are included and the search does not stop at the first match: an
                    // age in two overlapping ranges counts in both, and one in none leaves no row.
                    for (const RangoDias &r : p.rangos)
                        if (dias >= r.desde && dias <= r.hasta)
                            rangos << r.numero;
                }
                const auto [grupo21, grupo298, nombre] = dx.value(s.dx);
                Clave k{mun, p.porAdministradora ? (s.eas.isEmpty() ? QStringLiteral("<null>") : s.eas) : QStringLiteral("0000"), 0,
                        p.clave == ClaveFrecuencia::Diagnostico ? s.dx
                        : p.clave == ClaveFrecuencia::Grupo21   ? QString::number(grupo21)
                                                                : QString::number(grupo298)};
                // Tables by range carry no name for single diagnoses. A null QString equals an
                // empty one, so NULL and '' in the column both match.
                QString descripcion = p.clave == ClaveFrecuencia::Diagnostico ? (rango ? QString() : nombre)
                                      : p.clave == ClaveFrecuencia::Grupo21   ? g21.value(grupo21)
                                                                              : g298.value(grupo298);
                // Same order as the counter columns. User types 4 and 5 share the fourth counter
                // and 6 upwards the fifth. In the other tables an urban woman adds 1 to the total,
                // to U and to F: 1 1 0 0 1.
                const QList<bool> marcas =
                    tipo ? QList<bool>{u.tipoUsuario == u"1", u.tipoUsuario == u"2", u.tipoUsuario == u"3",
                                       u.tipoUsuario == u"4" || u.tipoUsuario == u"5", u.tipoUsuario.toInt() >= 6}
                         : QList<bool>{u.zona == u"U", u.zona == u"R", u.sexo == u"M", u.sexo == u"F"};
                for (int r : rangos) {
                    k.rango = r;
                    // The first use of a key creates an empty entry, so its list has to be filled
                    // with zeros before anything is added.
                    Cuentas &c = f[k];
                    c.descripcion = descripcion;
                    if (c.valores.isEmpty())
                        c.valores = QList<qint64>(marcas.size() + 1, 0);
                    ++c.valores[0];
                    for (int i = 0; i < marcas.size(); ++i)
                        c.valores[i + 1] += marcas[i] ? 1 : 0;
                }
            }
        }
        if (!p.porAdministradora)
            return f;
        // The administrator codes' tidy-up.
        const bool nulos = p.clave == ClaveFrecuencia::Diagnostico
                           || (p.clave == ClaveFrecuencia::Grupo21 && p.tabla != TablaFrecuencia::TipoUsuarioEdad);
        // Keys cannot be changed inside a map, so the rows are copied under their new codes.
        Filas g;
        for (auto it = f.begin(); it != f.end(); ++it) {
            Clave k = it.key();
            if (nulos && k.eas == u"<null>")
                k.eas = QStringLiteral("000000");
            if (!nulos && k.eas == u"0000000")
                k.eas = QStringLiteral("0000");
            g.insert(k, it.value());
        }
        return g;
    }

    // Rows of a second operator, read before and after the work to show that it left them alone.
    Filas ajenas(TablaFrecuencia t) { return leer(t, kOtroOperador); }
};

TEST_P(Frecuencia, MatrizDelConstructor)
{
    // Ranges 2 and 3 overlap from 1826 to 5477 days, so a user aged 10 belongs to both.
    const QList<RangoDias> rangos{{1, 0, 364}, {2, 365, 5477}, {3, 1826, kSinLimite}};
    for (int caso = 1; caso <= 4; ++caso) {
        const auto tabla = TablaFrecuencia(caso);
        const Filas otros = ajenas(tabla);
        // Stops here if the other operator's rows are missing, as comparing two empty maps at the
        // end would prove nothing.
        ASSERT_EQ(otros.size(), 2);
        for (int servicio = 1; servicio <= 3; ++servicio)
            for (int clave = 1; clave <= 3; ++clave)
                for (bool eps : {false, true}) {
                    PeticionFrecuencia p{ServicioFrecuencia(servicio), tabla, ClaveFrecuencia(clave), eps, {}, rangos};
                    SCOPED_TRACE(testing::Message() << "tabla " << caso << " servicio " << servicio << " clave " << clave
                                                    << " eps " << eps);
                    // Without this the rows of the previous combination would still be there and
                    // mix with the new ones.
                    BorraDatosTemporal(db(), kOperador, caso);
                    CreaTablaReporte(db(), kOperador, p);
                    const Filas e = esperado(p);
                    // An empty expectation would also match a builder that wrote nothing.
                    ASSERT_FALSE(e.isEmpty());
                    EXPECT_EQ(leer(tabla, kOperador), e);
                }
        EXPECT_EQ(ajenas(tabla), otros) << "filas de otro operador";
    }
}

// Nothing is cleared between the passes. The rows are counted in SQL because the key in leer has
// no service, so it would report the second pass as duplicates.
TEST_P(Frecuencia, DosPasadasSeAcumulan)
{
    PeticionFrecuencia p{ServicioFrecuencia::Consulta, TablaFrecuencia::SexoZona, ClaveFrecuencia::Grupo21, false, {}, {}};
    CreaTablaReporte(db(), kOperador, p);
    p.servicio = ServicioFrecuencia::Urgencia;
    CreaTablaReporte(db(), kOperador, p);
    // One row per pass: 05001 holds group 10 from a consultation and from an emergency.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Frecuencia_Sexo_Zona WHERE Usuario = ? "
                                          "AND Cod_Municipio = '05001' AND Cod_Dx_Principal = '10'"),
                           {kOperador})
                  .toInt(),
              2);
}

TEST_P(Frecuencia, TodosLosRangosComoUnaLlamadaPorRango)
{
    // Overlapping ranges and the last row of the single ages.
    rangos.setFilas({{"0", "4", QStringLiteral("Años")},
                     {"1", "40", QStringLiteral("Años")},
                     {"30", "30", QStringLiteral("Años")},
                     {"12", "12", QStringLiteral("Meses")},
                     {"0", "10", QStringLiteral("Días")},
                     {"70", "70", QStringLiteral("Años")}});
    const QList<RangoDias> dias = rangos.enDias();
    for (auto tabla : {TablaFrecuencia::SexoZonaEdad, TablaFrecuencia::TipoUsuarioEdad}) {
        PeticionFrecuencia p{ServicioFrecuencia::Consulta, tabla, ClaveFrecuencia::Grupo298, true, {}, dias};
        BorraDatosTemporal(db(), kOperador, tabla);
        CreaTablaReporte(db(), kOperador, p);
        const Filas juntas = leer(tabla, kOperador);
        // The joint rows are already in memory; left in the table, they would appear a second
        // time.
        BorraDatosTemporal(db(), kOperador, tabla);
        for (const RangoDias &r : dias) {
            // Each range keeps its own number, so the rows of the separate calls carry the same
            // range as those of the joint call.
            p.rangos = {r};
            CreaTablaReporte(db(), kOperador, p);
        }
        EXPECT_EQ(leer(tabla, kOperador), juntas);
        // esperado reads the ranges from the request, which the loop left with only the last one.
        p.rangos = dias;
        EXPECT_EQ(juntas, esperado(p));
    }
}

TEST_P(Frecuencia, CriterioLimitaLasCuentas)
{
    contexto().filtros.tipoUsuario = 0; // Contributivo
    contexto().filtros.sexo = SexoFiltro::Femenino;
    CalificadoresCriterio q{QStringLiteral("C"), QStringLiteral("U"), QStringLiteral("M"), QStringLiteral("I")};
    contexto().filtros.institucion.clear();
    const ExpresionSql criterio = EncontrarCriterioSeleccion(contexto(), 1, q);
    PeticionFrecuencia p{ServicioFrecuencia::Consulta, TablaFrecuencia::SexoZona, ClaveFrecuencia::Diagnostico, false,
                         criterio, {}};
    CreaTablaReporte(db(), kOperador, p);
    // Repeats the criterion in C++: the filter value 0 set above corresponds to the stored user
    // type 1.
    const Filas e = esperado(p, [](const ServicioSalud &s, const UsuarioSalud &u) {
        return u.tipoUsuario == u"1" && u.sexo == u"F" && s.fecha.year() == 2024;
    });
    // The fixed size checked next keeps two empty maps from passing as equal.
    EXPECT_EQ(leer(TablaFrecuencia::SexoZona, kOperador), e);
    EXPECT_EQ(e.size(), 3); // A000 and J189 of the first person in 05001, and A000 in 05002 (2024 only)
}

TEST_P(Frecuencia, FallasSeInforman)
{
    // With its table gone, each of the three calls below must raise DbError rather than end
    // quietly. Table number 2 in the last one is this same table.
    db().ejecutar(QStringLiteral("DROP TABLE Rpt_Frecuencia_Tipo_Usuario"));
    PeticionFrecuencia p{ServicioFrecuencia::Consulta, TablaFrecuencia::TipoUsuario, ClaveFrecuencia::Diagnostico, false,
                         {}, {}};
    EXPECT_THROW(CreaTablaReporte(db(), kOperador, p), DbError);
    EXPECT_THROW(ActualizaEstructura(db()), DbError);
    EXPECT_THROW(BorraDatosTemporal(db(), kOperador, 2), DbError);
}

TEST_P(Frecuencia, LimpiezasYConteosPorOperador)
{
    EXPECT_NO_THROW(ActualizaEstructura(db()));
    // The fixture gives rows to the other operator only, so the two answers differ before anything
    // is inserted.
    EXPECT_FALSE(HallarNumeroRegistros(db(), nombreTabla(TablaFrecuencia::SexoZonaEdad), kOperador));
    EXPECT_TRUE(HallarNumeroRegistros(db(), nombreTabla(TablaFrecuencia::SexoZonaEdad), kOtroOperador));
    for (int caso = 1; caso <= 4; ++caso)
        db().ejecutar(QStringLiteral("INSERT INTO ") + nombreTabla(TablaFrecuencia(caso))
                          + QStringLiteral(" (Cod_Municipio, Cod_EAS, Usuario) VALUES ('05001', '0000', ?)"),
                      {kOperador});
    EXPECT_TRUE(HallarNumeroRegistros(db(), nombreTabla(TablaFrecuencia::SexoZonaEdad), kOperador));
    // Number 3 is the sex, zone and age table. This operator's rows must go from it, while the
    // other operator's rows and the other three tables stay.
    BorraDatosTemporal(db(), kOperador, 3);
    EXPECT_FALSE(HallarNumeroRegistros(db(), nombreTabla(TablaFrecuencia::SexoZonaEdad), kOperador));
    EXPECT_TRUE(HallarNumeroRegistros(db(), nombreTabla(TablaFrecuencia::SexoZonaEdad), kOtroOperador));
    for (int caso : {1, 2, 4})
        EXPECT_TRUE(HallarNumeroRegistros(db(), nombreTabla(TablaFrecuencia(caso)), kOperador)) << caso;
    EXPECT_THROW(HallarNumeroRegistros(db(), QStringLiteral("Rpt; DROP TABLE Municipio"), kOperador), DbError);
    // Tables are numbered 1 to 4. A number outside them is a wrong argument, told apart from the
    // DbError of a failed database call.
    EXPECT_THROW(BorraDatosTemporal(db(), kOperador, 5), std::invalid_argument);
}

NORVANE_EN_AMBOS_MOTORES(Frecuencia);

// The 298 groups as a new database ships them: consultations for
// haemorrhoids count under their own group, named.
class FrecuenciaBaseNueva : public PruebaBD
{
};

TEST_P(FrecuenciaBaseNueva, HemorroidesEnElGrupo163)
{
    // Medellín is in its department's regional, as a new database ships it.
    insertar("Rips_Usuario (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Tipo_Usuario, Edad, "
             "Tipo_Edad, Sexo, "
             "Cod_Departamento, Cod_Municipio, Zona)",
             {QStringLiteral("R1"), QStringLiteral("I"), QStringLiteral("CC"), QStringLiteral("1"),
              QStringLiteral("1"), 40, 1, QStringLiteral("F"), QStringLiteral("05"), QStringLiteral("001"),
              QStringLiteral("U")});
    // I841 and I849 fall in group 163 and K649 in group 192, hence the expected totals of 2 and 1.
    for (const char *dx : {"I841", "I849", "K649"})
        insertar("Rips_Consulta (Remision, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Consulta, "
                 "Cod_Dx_Principal)",
                 {QStringLiteral("R1"), QStringLiteral("CC"), QStringLiteral("1"),
                  QStringLiteral("050010000101"), db().dialecto().valorFecha(QDate(2024, 3, 1)),
                  QString::fromLatin1(dx)});
    CreaTablaReporte(db(), QStringLiteral("OPA"),
                     PeticionFrecuencia{ServicioFrecuencia::Consulta,
                                        TablaFrecuencia::SexoZona,
                                        ClaveFrecuencia::Grupo298,
                                        false,
                                        {},
                                        {}});
    // The operator must be the one passed to the builder above, and the order by code makes the
    // list comparison stable.
    SqlQuery q(db(),
               QStringLiteral("SELECT Cod_Dx_Principal, Descripcion, Total FROM Rpt_Frecuencia_Sexo_Zona "
                              "WHERE Usuario = 'OPA' ORDER BY Cod_Dx_Principal"));
    q.exec();
    QStringList filas;
    while (q.next())
        filas << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
    EXPECT_EQ(filas,
              (QStringList{QStringLiteral("163|Hemorroides|2"),
                           QStringLiteral("192|Otras enfermedades de los intestinos y del peritoneo|1")}));
}

NORVANE_EN_AMBOS_MOTORES(FrecuenciaBaseNueva);

} // namespace
