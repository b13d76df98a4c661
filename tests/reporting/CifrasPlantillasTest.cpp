// The rules every shipped template keeps that can be read from the template
// itself: a ratio, percentage or average prints on every totals line, and a
// total or count of invoices or persons takes each one once.

#include "reporting/ErrorReporte.h"
#include "reporting/Plantilla.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

using namespace norvane::reporte;

namespace {

struct Plantilla
{
    QString ruta; // under src/
    PlantillaReporte p;
};

// Every template under src/, parsed; a template that does not parse fails.
QList<Plantilla> plantillas()
{
    const QString raiz = qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/src/");
    QList<Plantilla> out;
    QDirIterator it(raiz, {QStringLiteral("*.nrp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        try {
            out << Plantilla{ruta.mid(raiz.size()), PlantillaReporte::cargar(ruta)};
        } catch (const ErrorReporte &e) {
            ADD_FAILURE() << e.mensaje().toStdString();
        }
    }
    return out;
}

bool deControlOEstadistica(const Plantilla &t)
{
    return t.ruta.startsWith(QLatin1String("reports/control/")) || t.ruta.startsWith(QLatin1String("reports/statistics/"));
}

QList<const ColumnaPlantilla *> columnas(const PlantillaReporte &p)
{
    QList<const ColumnaPlantilla *> out;
    for (const ColumnaPlantilla &c : p.columnas)
        out << &c;
    for (const GrupoPlantilla &g : p.grupos) {
        for (const ColumnaPlantilla &c : g.columnas)
            out << &c;
    }
    return out;
}

QList<const TextoPlantilla *> textos(const PlantillaReporte &p)
{
    QList<const TextoPlantilla *> out;
    const auto de = [&](const QList<LineaPlantilla> &ls) {
        for (const LineaPlantilla &l : ls)
            out << &l.izquierda << &l.centro << &l.derecha;
    };
    de(p.encabezado);
    de(p.pie);
    de(p.resumen);
    for (const GrupoPlantilla &g : p.grupos) {
        de(g.encabezado);
        de(g.pie);
    }
    return out;
}

// A text as written in the template, fields in braces.
QString escrito(const TextoPlantilla &t)
{
    QString out;
    for (const TextoPlantilla::Parte &parte : t.partes) {
        if (!parte.esCampo()) {
            out += parte.literal;
            continue;
        }
        out += u'{' + parte.nombre;
        if (!parte.unaVezPor.isEmpty())
            out += QStringLiteral(" por ") + parte.unaVezPor.join(QStringLiteral(", "));
        out += u'}';
    }
    return out;
}

QString campoSolo(const QString &campo)
{
    return campo.mid(campo.lastIndexOf(u'.') + 1).toLower();
}

bool hayCampo(const QStringList &claves, std::initializer_list<const char *> nombres)
{
    for (const QString &c : claves) {
        for (const char *n : nombres) {
            if (campoSolo(c) == QLatin1String(n))
                return true;
        }
    }
    return false;
}

} // namespace

// A column that shows a ratio, a percentage, a rate or an average is a
// computed one (the engine prints every computed column on every totals line
// from that line's sums, whatever its "total") or averages its rows; one
// that leaves the lines above a level blank has a sibling that prints there.
TEST(CifrasEnPlantillas, CadaRazonEnCadaLineaDeTotales)
{
    static const QRegularExpression razon(QStringLiteral("%|promedio|\\btasa\\b|raz[oó]n(?! social)|por cada|valor por|por egreso"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QList<Plantilla> todas = plantillas();
    EXPECT_GT(todas.size(), 200);
    QStringList fallas;
    for (const Plantilla &t : todas) {
        const QList<const ColumnaPlantilla *> cols = columnas(t.p);
        bool razonEnTodas = false;
        for (const ColumnaPlantilla *c : cols)
            razonEnTodas = razonEnTodas || (c->calculo != ColumnaPlantilla::Calculo::Ninguno && c->desdeNivel < 0);
        for (const ColumnaPlantilla *c : cols) {
            const QString titulo = QString(c->titulo).replace(u'\n', u' ');
            const bool pareceRazon = razon.match(titulo).hasMatch()
                                     || (c->formato && c->formato->clase == FormatoValor::Porcentaje);
            if (c->calculo == ColumnaPlantilla::Calculo::Ninguno) {
                if (pareceRazon && c->total != Agregado::Promedio)
                    fallas << t.ruta + QStringLiteral(": «") + titulo + QStringLiteral("» no es un cálculo ni un promedio");
                continue;
            }
            if (c->desdeNivel >= 0 && !razonEnTodas)
                fallas << t.ruta + QStringLiteral(": «") + titulo + QStringLiteral("» queda en blanco arriba sin otra que lo diga");
        }
    }
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
}

// In the control and statistics templates: a total of an invoice's value
// read from the stored invoices takes each invoice (provider and number)
// once, with the values of its copy loaded last; no text counts invoices, users, persons or patients by rows; and a
// key that counts once holds a whole identity (a document number with its
// type, an invoice number with its provider).
TEST(CifrasEnPlantillas, CadaFacturaYCadaPersonaUnaVez)
{
    static const QRegularExpression porFilas(
        QStringLiteral("(facturas|usuarios|personas|pacientes)\\b[^:]*:\\s*\\{#(registros|porcentaje)\\}"
                       "|\\{#(registros|porcentaje)\\}\\s*(facturas|usuarios|personas|pacientes)\\b(?!\\s+de\\s+usuarios)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto esValorDeFactura = [](const QString &campo) {
        for (const char *n : {"neto_pagar_contratante", "copago", "descuentos", "comision"}) {
            if (campoSolo(campo) == QLatin1String(n))
                return true;
        }
        return false;
    };
    const auto unaVezPorFactura = [](const QStringList &claves) {
        return hayCampo(claves, {"cod_ips", "ips"}) && hayCampo(claves, {"num_factura", "num_fac"});
    };
    const auto identidadEntera = [](const QStringList &claves) {
        return (!hayCampo(claves, {"num_documento", "num_doc"}) || hayCampo(claves, {"tipo_documento", "tipo_doc"}))
               && (!hayCampo(claves, {"num_factura", "num_fac"}) || hayCampo(claves, {"cod_ips", "ips"}));
    };
    int vistas = 0;
    QStringList fallas;
    for (const Plantilla &t : plantillas()) {
        if (!deControlOEstadistica(t))
            continue;
        ++vistas;
        const QString origen = t.p.datos.desde + u' ' + t.p.datos.consulta;
        const bool leeFacturas = origen.contains(QLatin1String("Rips_Servicios_Facturados"), Qt::CaseInsensitive);
        const bool leeVigentes = origen.contains(QLatin1String("Rips_Facturas_Vigentes"), Qt::CaseInsensitive);
        for (const ColumnaPlantilla *c : columnas(t.p)) {
            if (c->total != Agregado::Ninguno && leeFacturas && esValorDeFactura(c->campo) && !unaVezPorFactura(c->unaVezPor))
                fallas << t.ruta + QStringLiteral(": el total de ") + c->campo + QStringLiteral(" suma cada fila de la factura");
            if (c->total != Agregado::Ninguno && leeFacturas && esValorDeFactura(c->campo) && !leeVigentes)
                fallas << t.ruta + QStringLiteral(": el total de ") + c->campo
                              + QStringLiteral(" no toma el valor de la copia cargada de última");
            if (!identidadEntera(c->unaVezPor))
                fallas << t.ruta + QStringLiteral(": ") + c->campo + QStringLiteral(" cuenta una vez por una clave incompleta");
        }
        for (const TextoPlantilla *x : textos(t.p)) {
            const QString s = escrito(*x);
            if (porFilas.match(s).hasMatch())
                fallas << t.ruta + QStringLiteral(": «") + s + QStringLiteral("» cuenta filas, no facturas ni personas");
            for (const TextoPlantilla::Parte &parte : x->partes) {
                if (parte.agregado != Agregado::Ninguno && leeFacturas && esValorDeFactura(parte.nombre)
                    && !unaVezPorFactura(parte.unaVezPor))
                    fallas << t.ruta + QStringLiteral(": «") + s + QStringLiteral("» suma cada fila de la factura");
                if (!identidadEntera(parte.unaVezPor))
                    fallas << t.ruta + QStringLiteral(": «") + s + QStringLiteral("» cuenta una vez por una clave incompleta");
            }
        }
    }
    EXPECT_GT(vistas, 35);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
}
