/*
 * Lets the load validators run with no database by giving them an in-memory row store, a sink that
 * records rejections, and a context wired to both. Building the fixture moves the store into the
 * context and keeps a raw pointer to it, through which rows can be seeded before a validator is
 * called. Each look-up of the store first passes a failure switch, so a lost connection can be
 * played at will. Rejections pile up in the sink in the order they arrive. The code tables are
 * filled by a static function, so a context built on a real database can use the same codes.
 */
#pragma once

#include "db/DbError.h"
#include "load/checks/LoadContext.h"
#include "common/MonitorProceso.h"
#include "load/checks/Rechazos.h"

#include <QHash>
#include <QSet>
#include <memory>

namespace norvane::prueba {

// Stored rows kept in memory, for the checks without a database.
class AlmacenEnMemoria : public ConsultasAlmacen
{
public:
    // The key is tipo|num|rem and matches exactly, case included: a person added as "CC" is not
    // found as "cc" here.
    std::optional<PersonaAlmacenada> persona(QStringView tipo, QStringView num, QStringView rem) override
    {
        revisar();
        // Counted after revisar(), so a look-up that throws is not counted, while one that finds
        // nobody is.
        ++consultasPersona;
        const auto it = personas.constFind(tipo + u'|' + num + u'|' + rem);
        if (it == personas.cend())
            return std::nullopt;
        return *it;
    }
    // Keys here are num|ips, the reverse of inicios, which uses ips|num. The remission is ignored,
    // so an invoice counts as stored for any of them.
    bool facturaAlmacenada(QStringView num, QStringView ips, QStringView) override
    {
        revisar();
        return facturas.contains(num + u'|' + ips);
    }
    // An invoice that was not seeded gives a default-built InicioFactura rather than an error.
    InicioFactura inicioFactura(QStringView ips, QStringView num) override
    {
        revisar();
        return inicios.value(ips + u'|' + num);
    }
    // Only the numeral and the invoice pick the row, as in "3|F0001". The person, provider and
    // date arguments are ignored, so whatever is seeded under that key comes back.
    std::optional<DocumentoAsociado> facturaAsociada(int numeral, QStringView, QStringView factura, QStringView,
                                                     QStringView, const QDate &) override
    {
        revisar();
        const auto it = asociadas.constFind(QString::number(numeral) + u'|' + factura);
        if (it == asociadas.cend())
            return std::nullopt;
        return *it;
    }

    void agregarPersona(const QString &tipo, const QString &num, const QString &rem, QVariant edad, QVariant unidad,
                        QVariant sexo)
    {
        personas.insert(tipo + u'|' + num + u'|' + rem, PersonaAlmacenada{edad, unidad, sexo});
    }

    QHash<QString, PersonaAlmacenada> personas;
    QSet<QString> facturas;
    QHash<QString, InicioFactura> inicios;
    QHash<QString, DocumentoAsociado> asociadas;
    bool fallar = false;
    int consultasPersona = 0;

private:
    // Throws the same DbError type the validators meet on a real engine, without needing a
    // connection to break.
    void revisar() const
    {
        if (fallar)
            throw DbError(QStringLiteral("usuario del registro"), QStringLiteral("se perdió la conexión"));
    }
};

// The rejections a check wrote.
class RechazosCapturados : public SumideroRechazos
{
public:
    void rechazar(LoadContext &, const Rechazo &r) override { filas << r; }
    // Control rejections join the same list, filed under CT, and the message goes back to the
    // caller unchanged.
    QString rechazarControl(LoadContext &, qint64 num, const QString &m, const QString &reg) override
    {
        filas << Rechazo{TipoArchivo::CT, Estructura::IPS, num, m, reg};
        return m;
    }
    QStringList mensajes() const
    {
        QStringList l;
        for (const Rechazo &r : filas)
            l << r.mensaje;
        return l;
    }
    QList<Rechazo> filas;
};

// A run context with small code tables filled by hand, stored rows in
// memory and a server date of 15/06/2008.
struct ContextoPrueba
{
    // The date and the municipality are filled in only when the caller left them unset. The
    // database pointer is null, so stored rows can come only from the in-memory store.
    explicit ContextoPrueba(ParametrosCarga p = {}, LoadVariant v = LoadVariant::General())
    {
        if (!p.FechaSistema.isValid())
            p.FechaSistema = QDate(2008, 6, 15);
        if (p.MunicipioUso.isEmpty())
            p.MunicipioUso = QStringLiteral("05001");
        ctx = std::make_unique<LoadContext>(v, p, nullptr, monitor);
        auto a = std::make_unique<AlmacenEnMemoria>();
        // Taken before the move, since the unique_ptr is empty afterwards.
        almacen = a.get();
        ctx->usarAlmacen(std::move(a));
        ctx->rechazos = &rechazos;
        llenarCodigos(ctx->codigos);
        ctx->MatrizControl << EntradaControl{QStringLiteral("050010000101"), QStringLiteral("AC"),
                                             QStringLiteral("AC000123.txt"), QStringLiteral("1"),
                                             QStringLiteral("31/05/2008")};
        ctx->RipsIPS = true;
        ctx->matrizCodIps.cargar(QStringLiteral("050010000101"), QStringLiteral("050010000101"));
        ctx->matrizCodIps.cargar(QStringLiteral("050010000201"), QStringLiteral("050010000201"));
    }

    // Static so that CrucesBD can fill its own contexts with these same codes.
    static void llenarCodigos(TablasCodigo &t)
    {
        for (const char *c : {"CC", "TI", "CE", "RC", "PA", "AS", "MS", "NI"})
            t.tipoDocs.Add(QString::fromLatin1(c));
        t.municipios.Add(QStringLiteral("05001"));
        t.admsSalud.Add(QStringLiteral("EPS001"));
        // Padded to two digits: "01" to "15".
        for (int i = 1; i <= 15; ++i)
            t.causaExterna.Add(QString::number(i).rightJustified(2, u'0'));
        for (int i = 1; i <= 10; ++i)
            t.tipoConsulta.Add(QString::number(i).rightJustified(2, u'0'));
        t.cups.agregar(QStringLiteral("890201"), QStringLiteral("00"));
        t.cups.agregar(QStringLiteral("902210"), QStringLiteral("00"));
        t.cups.agregar(QStringLiteral("001234"), QStringLiteral("01"));
        t.cups.agregar(QStringLiteral("5432"), QStringLiteral("03"));
        t.soat.agregar(QStringLiteral("345"));
        t.mapipos.agregar(QStringLiteral("777"));
        t.iss.agregar(QStringLiteral("888"));
        LimitesDiagnostico libre;
        t.cie10.agregar(QStringLiteral("J069"), libre);
        t.cie10.agregar(QStringLiteral("R509"), libre);
        // CrucesBD relies on this limit: N40X is refused there for a user stored as "F".
        LimitesDiagnostico hombre;
        hombre.sexo = 0;
        t.cie10.agregar(QStringLiteral("N40X"), hombre);
        // A lower bound with no upper one. In CrucesBD the user stored with age 2 is refused for
        // F900 as too young.
        LimitesDiagnostico desde5;
        desde5.tipoEdadInicial = 4;
        desde5.edadInicial = 5;
        t.cie10.agregar(QStringLiteral("F900"), desde5);
        LimitesDiagnostico hastaUnAnio;
        hastaUnAnio.tipoEdadFinal = 4;
        hastaUnAnio.edadFinal = 1;
        t.cie10.agregar(QStringLiteral("P219"), hastaUnAnio);
        LimitesDiagnostico recien;
        recien.tipoEdadInicial = 1;
        recien.edadInicial = 0;
        recien.sexo = 0;
        t.cie10.agregar(QStringLiteral("Z380"), recien);
        LimitesDiagnostico cie9;
        cie9.edadInicial = 0;
        cie9.edadFinal = 0;
        t.cie9.agregar(QStringLiteral("4650"), cie9);
        LimitesDiagnostico cie9Adulto;
        cie9Adulto.edadInicial = 1;
        cie9Adulto.edadFinal = 60;
        t.cie9.agregar(QStringLiteral("4011"), cie9Adulto);
        t.medicamentos.agregar(QStringLiteral("19812345"));
        // Maps the short code 12345 to 19812345, which is also in medicamentos.
        t.medicamentos1830.agregar(QStringLiteral("12345"), QStringLiteral("19812345"));
    }

    MonitorSinVentanas monitor;
    RechazosCapturados rechazos;
    // Declared after monitor and rechazos, so it is destroyed before them and never outlives what
    // it points to.
    std::unique_ptr<LoadContext> ctx;
    // Not owned: it dangles once ctx is gone or is given another store.
    AlmacenEnMemoria *almacen = nullptr;
};

} // namespace norvane::prueba
