#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "vinca/host_answers.hpp"

namespace vinca::gtk {

// Takes drags that carry files away from the web view's own drop handling, so
// the page never sees them, and reports each step instead. Other drags go to
// the web view as before.
//
// The web view connects its drop handling to the widget's drag signals when it
// is built, so its handlers run before any connected later. An emission hook,
// which runs before every handler, blocks them for the length of a file drag.
class FileDropTarget {
public:
    using Report = std::function<void(const FileDrag&)>;

    FileDropTarget(GtkWidget* webview, Report report);
    ~FileDropTarget();

    FileDropTarget(const FileDropTarget&) = delete;
    FileDropTarget& operator=(const FileDropTarget&) = delete;

private:
    enum class Awaiting { Nothing, EnterPaths, DropPaths };

    static gboolean on_emission(GSignalInvocationHint* hint, guint count, const GValue* values, gpointer);
    static gboolean on_motion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer self);
    static void on_leave(GtkWidget*, GdkDragContext*, guint time, gpointer self);
    static gboolean on_drop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer self);
    static void on_data_received(GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
        guint info, guint time, gpointer self);
    static gboolean emit_pending_leave(gpointer self);

    void take_over(bool files);
    void request_paths(GdkDragContext* context, guint time, Awaiting awaiting);

    GtkWidget* m_webview;
    Report m_report;
    std::vector<gulong> m_handlers; // ours, never blocked
    bool m_engine_blocked = false;
    bool m_inside = false; // between enter and leave or drop
    Awaiting m_awaiting = Awaiting::Nothing;
    double m_x = 0;
    double m_y = 0;
    guint m_leave_source = 0;
};

} // namespace vinca::gtk
