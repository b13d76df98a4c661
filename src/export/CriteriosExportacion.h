#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace norvane {

class Dialect;

// The origin options of the export dialog (optTipoRips index): which stored
// records are exported and in which structure.
enum class OrigenExportacion {
    Generales = 0,        // insurer structure, general RIPS
    MinisterioContratado, // insurer structure, contracted RIPS (and users of type 4), own entity only
    Contratado,           // provider structure, contracted RIPS
    Consolidado,          // provider structure with the remission last, every RIPS type
};

// What the dialog chose for a run.
struct CriteriosExportacion
{
    OrigenExportacion origen = OrigenExportacion::Generales;
    // Period; an invalid date adds no bound.
    QDate fechaInicio;
    QDate fechaFin;
    // Municipality code (item data of cmbMunicipio); 0 when none is chosen.
    int codMunicipio = 0;
    // Institution code (cmbCodInstitucion); empty when none is chosen.
    QString codInstitucion;
    // User type (item data of cmbUsuario, 1 to 6); 0 when none is chosen.
    int tipoUsuario = 0;
    // Characters of the institution code written: 12 or 10.
    int digitosInstitucion = 12;
    // The authority's entity code, trimmed.
    QString codEntidad;
    // Remissions another workstation is loading: left out whole.
    QStringList remisionesEnCargue;
    // Remissions some of whose service lines may have no invoice stored
    // under them (export/RemisionesSinFactura.h), as stored: only their
    // lines are looked up for it and counted when left out; none, usually.
    // Unset: every line is.
    std::optional<QStringList> remisionesSinFactura;
    // Found before the files (RemisionesSinFactura): no stored user meets
    // what the users file asks, so it gets no line and is not read.
    bool sinUsuarios = false;
    // Found before the files under the entity's option, where each line's
    // user is looked up one by one (RemisionesSinFactura): the remissions
    // of the period's rows that hold a user of the entity who meets the
    // option, as stored. Unset: each file reads them from its rows.
    std::optional<QStringList> remisionesDeLaEntidad;
    // Found before the files (ExportacionRips): the rows the criteria may
    // read hold invoice copies that another remission's replaced, whose
    // records count nowhere (db/CopiaVigente.h). Most databases hold none,
    // and the files then ask nothing of the copies.
    bool copiasReemplazadas = false;

    bool prestador() const { return origen == OrigenExportacion::Contratado || origen == OrigenExportacion::Consolidado; }
    bool conRemision() const { return origen == OrigenExportacion::Consolidado; }
    bool soloEntidad() const { return origen == OrigenExportacion::MinisterioContratado; }
};

// A statement built from the criteria: the text with "?" for each value, and
// the values in order. Values never go into the text.
class Sentencia
{
public:
    Sentencia() = default;
    explicit Sentencia(QString texto) : m_sql(std::move(texto)) {}

    Sentencia &operator<<(QStringView texto)
    {
        m_sql += texto;
        return *this;
    }
    Sentencia &valor(const QVariant &v)
    {
        m_valores << v;
        return *this;
    }
    void agregar(const Sentencia &otra)
    {
        m_sql += otra.m_sql;
        m_valores += otra.m_valores;
    }

    const QString &sql() const { return m_sql; }
    const QVariantList &valores() const { return m_valores; }
    bool vacia() const { return m_sql.isEmpty(); }

private:
    QString m_sql;
    QVariantList m_valores;
};

// A key of the order of a file's lines: a text column compares byte by
// byte, any other (a number, a date) by its value.
struct ClaveOrden
{
    QString expresion;
    bool texto = true;
};

// The conditions of the criteria, each " AND ..." with bound values, on the
// column or alias a writer names.
class Condiciones
{
public:
    Condiciones(const CriteriosExportacion &c, const Dialect &d) : m_c(c), m_d(d) {}

    // Both bounds inclusive by whole days: a column that carries a time of
    // day on the end date is inside the period.
    void periodo(Sentencia &s, const QString &columna) const;
    // The first five characters of the institution code equal the chosen
    // municipality.
    void municipio(Sentencia &s, const QString &columna) const;
    void institucion(Sentencia &s, const QString &columna) const;
    // Both place criteria (at most one is chosen).
    void lugar(Sentencia &s, const QString &columna) const
    {
        municipio(s, columna);
        institucion(s, columna);
    }
    // Origen_Rips = 'I' and the RIPS type of the option on the alias; under
    // option 1 users of type 4 too (their row is U).
    void origenYTipo(Sentencia &s, const QString &alias) const;
    // Origen_Rips = 'I' and the RIPS type alone ('G' or 'C'; none under
    // option 3), without the users' alternative.
    void soloTipo(Sentencia &s, const QString &alias) const;
    // Under option 1, the administrator column equals the authority's code.
    void entidad(Sentencia &s, const QString &columna) const;
    // The user type of U when one is chosen; "Desplazado" stands for 6, 7, 8.
    void tipoUsuario(Sentencia &s) const;
    // The users or invoices of the alias are stored records, not the rows
    // of a validate-only run nor of a remission being loaded.
    void almacenados(Sentencia &s, const QString &alias) const;
    // The rows of the alias belong to no remission being loaded.
    void fueraDeCargue(Sentencia &s, const QString &alias) const;
    // Where the criteria hold replaced copies: the service records under
    // the alias count, those of a replaced copy are left out (an invoice
    // is its current copy and that copy's records); the invoice copy under
    // the alias is not a replaced one, so that the records reached through
    // it count and the invoice is dated and valued by its current copy.
    void registrosQueCuentan(Sentencia &s, const QString &alias) const;
    void copiaQueCuenta(Sentencia &s, const QString &alias) const;

    // With a period the rows read are bounded by it, and the look-ups of
    // users, lines and invoices go row by row through their indexes
    // (Dialect::unirPorFila, Dialect::buscarPorFila), whatever the engine's
    // planner thinks of the years stored besides. Without one every stored
    // row is in the selection: a plain join, planned as the engine sees fit.
    bool conPeriodo() const { return m_c.fechaInicio.isValid() || m_c.fechaFin.isValid(); }
    QString unirPorFila(const QString &tabla, const QString &alias, const QString &condicion,
                        bool enOrden = false) const;
    QString buscarPorFila() const;
    // Whether those look-ups are forced one per row before them.
    bool buscaCadaFila() const { return !buscarPorFila().isEmpty(); }
    // The same for rows reached from the criteria's invoices (medicines,
    // other services): forced one per invoice also without a period under
    // the entity's option, the entity's invoices being a few of every
    // year's. Once their work table is analysed, a plain join would read
    // every row stored of the table to match them.
    bool porFilaDesdeFacturas() const;
    QString unirDesdeFacturas(const QString &tabla, const QString &alias, const QString &condicion,
                              bool enOrden = false) const;

    // "SELECT DISTINCT <expr> AS <nombre> <desde>", compared as the text
    // columns compare (Dialect::distintosSinMayusculas).
    Sentencia distintos(const QString &expr, const QString &nombre, const Sentencia &desde) const;

    // " ORDER BY" the keys: texts byte by byte and NULLs first, so that the
    // same rows give the same file on every engine.
    void ordenar(Sentencia &s, const QList<ClaveOrden> &claves) const;

    const CriteriosExportacion &criterios() const { return m_c; }
    const Dialect &dialecto() const { return m_d; }

private:
    const CriteriosExportacion &m_c;
    const Dialect &m_d;
};

} // namespace norvane
