#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace norvane {

// What the load engine tells the step window (Pasos), the process window
// (Proceso) and the status bar while it runs, and what it asks them. The
// engine never touches a widget: the windows implement this, tests and
// headless runs use MonitorEnMemoria.
class MonitorCarga
{
public:
    // The four counters of the process window, txtEstado(0) to txtEstado(3).
    enum Contador { Leidos = 0, Insertados = 1, Repetidos = 2, Rechazados = 3 };

    virtual ~MonitorCarga() = default;

    // One more line of the step log (rtbPaso).
    virtual void paso(const QString &linea) = 0;
    // One more line of the process log (rtbProceso).
    virtual void proceso(const QString &linea) = 0;
    virtual qint64 contador(int indice) const = 0;
    virtual void fijarContador(int indice, qint64 valor) = 0;
    void sumar(int indice, qint64 delta = 1) { fijarContador(indice, contador(indice) + delta); }
    // The first panel of the main window's status bar.
    virtual void estado(const QString &texto) = 0;
    // The step window's cancel flag (CancelarImportacion).
    virtual bool cancelado() const = 0;
    // Lets pending window events run (between records of a run of one
    // control file).
    virtual void ceder() = 0;
};

// A monitor that keeps everything in memory.
class MonitorEnMemoria : public MonitorCarga
{
public:
    void paso(const QString &linea) override { pasos << linea; }
    void proceso(const QString &linea) override { procesos << linea; }
    qint64 contador(int indice) const override { return contadores.at(size_t(indice)); }
    void fijarContador(int indice, qint64 valor) override { contadores.at(size_t(indice)) = valor; }
    void estado(const QString &texto) override { estados << texto; }
    bool cancelado() const override { return cancelar; }
    void ceder() override {}

    QStringList pasos;
    QStringList procesos;
    QStringList estados;
    std::array<qint64, 4> contadores{};
    bool cancelar = false;
};

} // namespace norvane
