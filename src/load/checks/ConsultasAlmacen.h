#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace norvane {

class Database;
class SqlQuery;

// A person as the users file stored it (Rips_Usuario), for the age and sex
// rules of the diagnoses. A NULL column stays a null QVariant.
struct PersonaAlmacenada
{
    QVariant edad;
    QVariant tipoEdad;
    QVariant sexo;
};

// A user stored under a remission, with its document.
struct PersonaDeRemision
{
    QString tipoDoc;
    QString numDoc;
    PersonaAlmacenada persona;
};

// An invoice stored under a remission.
struct FacturaDeRemision
{
    QString numFactura;
    QString codIps;
};

// The start date of a stored invoice (Rips_Servicios_Facturados).
struct InicioFactura
{
    bool encontrada = false;
    QDate fechaInicio; // invalid when the stored date is NULL
};

// The person of a stored detail row on an invoice.
struct DocumentoAsociado
{
    QString tipo;
    QString numero;
};

// The cross-checks of the validators against rows already stored (in this
// load or an earlier one). Every failure of the database throws DbError;
// the record check turns it into a rejection of the record.
class ConsultasAlmacen
{
public:
    virtual ~ConsultasAlmacen() = default;

    // The record check calls this before each record: answers remembered
    // for one record are dropped.
    virtual void nuevoRegistro() {}

    // The user stored under that document and remission.
    virtual std::optional<PersonaAlmacenada> persona(QStringView tipoDoc, QStringView numDoc, QStringView remision) = 0;
    // An invoice of that number and provider is stored (any remission);
    // remision is the asking record's, for a memory that reads a
    // remission's invoices at once.
    virtual bool facturaAlmacenada(QStringView numFactura, QStringView codIps, QStringView remision) = 0;
    // Every user and every invoice stored under the remission, for a
    // memory that reads them at once; nullopt when there are more than
    // tope, or where the store cannot tell.
    virtual std::optional<QList<PersonaDeRemision>> personasDeRemision(QStringView remision, qsizetype tope)
    {
        Q_UNUSED(remision);
        Q_UNUSED(tope);
        return std::nullopt;
    }
    virtual std::optional<QList<FacturaDeRemision>> facturasDeRemision(QStringView remision, qsizetype tope)
    {
        Q_UNUSED(remision);
        Q_UNUSED(tope);
        return std::nullopt;
    }
    // The first stored invoice of that provider and number.
    virtual InicioFactura inicioFactura(QStringView codIps, QStringView numFactura) = 0;
    // The contracted invoice-ownership look-up of ValidaFactura: numeral 1
    // consultations, 2 procedures, 3 medicines, 4 other services, 5
    // emergencies, 6 hospitalisations, 7 new-borns. For 1, 2, 5, 6 and 7: a
    // stored row of the provider and invoice that belongs to another person
    // (dated: only when a stored invoice of that provider and number starts
    // on fecha). For 3 and 4: a stored row of the same person whose
    // Fecha_Factura is the start date of a stored invoice of that provider
    // and number. fecha invalid = undated.
    virtual std::optional<DocumentoAsociado> facturaAsociada(int numeral, QStringView codIps, QStringView factura,
                                                             QStringView tipoDoc, QStringView numDoc,
                                                             const QDate &fecha) = 0;
};

// A validate-only run: its operator and the server's time when it began.
// The "V" rows of that operator stored since then are the run's own.
struct CorridaValidacion
{
    QString operador;
    QDateTime desde; // invalid: every "V" row of the operator
};

// The cross-checks on a database: statements prepared on first use and
// reused for the whole run, values bound. The person of a record is read
// once per record (the number and the diagnosis fields share it).
//
// Users and invoices that a validate-only run marked "V" are no stored
// rows: other loads never see them, and a validate-only run (corrida set)
// sees only its own, not those an earlier run left.
class ConsultasAlmacenBD : public ConsultasAlmacen
{
public:
    explicit ConsultasAlmacenBD(const Database &db, std::optional<CorridaValidacion> corrida = std::nullopt);
    ~ConsultasAlmacenBD() override;

    void nuevoRegistro() override;
    std::optional<PersonaAlmacenada> persona(QStringView tipoDoc, QStringView numDoc, QStringView remision) override;
    bool facturaAlmacenada(QStringView numFactura, QStringView codIps, QStringView remision) override;
    std::optional<QList<PersonaDeRemision>> personasDeRemision(QStringView remision, qsizetype tope) override;
    std::optional<QList<FacturaDeRemision>> facturasDeRemision(QStringView remision, qsizetype tope) override;
    InicioFactura inicioFactura(QStringView codIps, QStringView numFactura) override;
    std::optional<DocumentoAsociado> facturaAsociada(int numeral, QStringView codIps, QStringView factura,
                                                     QStringView tipoDoc, QStringView numDoc,
                                                     const QDate &fecha) override;

private:
    SqlQuery &preparada(int clave, const QString &sql, const char *contexto);
    // Hands each row of a look-up of one remission to fila; false when
    // there are more than tope.
    bool filasDeRemision(int clave, const QString &select, const char *contexto, QStringView remision,
                         qsizetype tope, const std::function<void(SqlQuery &)> &fila);

    // The condition on Tipo_RIPS of a table (alias) and the values it binds.
    QString sinValidacionAjena(const QString &alias) const;
    void enlazarCorrida(QVariantList &valores) const;

    const Database &m_db;
    const std::optional<CorridaValidacion> m_corrida;
    QHash<int, std::shared_ptr<SqlQuery>> m_consultas;
    // The last person read in this record.
    bool m_hayPersona = false;
    QString m_personaClave;
    std::optional<PersonaAlmacenada> m_persona;
};

} // namespace norvane
