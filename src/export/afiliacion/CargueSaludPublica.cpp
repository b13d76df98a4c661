/*
 * Turns rows of one indicator each into lines of 31 indicator columns for a municipality. leerFila
 * loads the next usable row without moving past it, and the writer moves on only after placing its
 * value. The rows have to arrive by municipality and then by rising indicator; a row out of that
 * order starts a further line for its municipality.
 */
#include "export/FormasCampo.h"
#include "export/afiliacion/CargueExportacion.h"
#include "export/afiliacion/Escritores.h"

namespace norvane::afiliacion {

namespace {

constexpr int kIndicadores = 31;

// The selection's current row, passed over when no indicator column can take
// it (the line would never move past it).
struct FilaIndicador
{
    int codigo = 0;
    QString municipio;
    QVariant numerador;
};

bool leerFila(EstadoExportacion &e, FilaIndicador &f)
{
    while (!e.seleccion.fin()) {
        e.contarLeido();
        bool ok = false;
        const QVariant cod = e.seleccion.valor(QStringLiteral("Codigo_Ind"));
        const QVariant mun = e.seleccion.valor(QStringLiteral("Municipio"));
        const double d = cod.isNull() ? 0 : cod.toString().trimmed().toDouble(&ok);
        // Text such as '7.0' passes as 7, while 2.5, 0 and 32 are left out.
        if (ok && d == static_cast<int>(d) && d >= 1 && d <= kIndicadores && !mun.isNull()) {
            f = {static_cast<int>(d), mun.toString(), e.seleccion.valor(QStringLiteral("Numerador"))};
            return true;
        }
        e.monitor.lineaPaso(QStringLiteral("   Indicador omitido (municipio ") + mun.toString() +
                            QStringLiteral(", indicador ") + cod.toString() +
                            QStringLiteral("): indicador fuera de 1 a 31 o sin municipio"));
        e.seleccion.siguiente();
    }
    return false;
}

} // namespace

void CargueSaludPublica(EstadoExportacion &e)
{
    const QString inicio = FechaDiaMesAnio(e.entorno.hoy) + u',' +
                           CerosIzquierda(e.entorno.codEntidad.trimmed().toLongLong(), 6) + u',';
    // Field 4 is the quarter, as in the file name and the selection.
    const QString trimestre = QString::number(e.criterios.posPeriodoInformado);
    FilaIndicador fila;
    bool hay = leerFila(e, fila);
    while (hay) {
        // Copied because leerFila overwrites fila while this line is still being filled.
        const QString municipio = fila.municipio;
        QString linea = inicio + municipio + u',' + trimestre;
        for (int k = 1; k <= kIndicadores; ++k) {
            linea += u',';
            // With codes 2 and 5, columns 2 and 5 are filled and the others stay empty; a second
            // row with code 5 waits and opens another line.
            if (hay && fila.codigo == k && fila.municipio == municipio) {
                linea += NumeroPlano(fila.numerador);
                e.seleccion.siguiente();
                hay = leerFila(e, fila);
            }
        }
        e.escribir(linea);
        e.avanzar();
    }
}

} // namespace norvane::afiliacion
