/*
 * Splits a web view's drag signals between the engine and this target. A process-wide emission
 * hook runs first for every drag signal. When the drag offers text/uri-list, it blocks the
 * engine's handlers and unblocks this target's handlers. This target then answers the drag and
 * reports Enter, Over, Leave and Drop with local file paths. Paths arrive asynchronously: motion
 * and drop request the uri list, and data-received reports whichever step was waiting. A leave is
 * deferred to an idle callback, so the leave GTK sends before a drop can be withdrawn by that
 * drop.
 */
#include "vinca/gtk/gtk_file_drop.hpp"

#include <array>
#include <utility>

namespace vinca::gtk {
namespace {

// Key under which each web view stores a pointer to its target, so that the shared hook can find
// it.
constexpr const char* target_key = "vinca-file-drop";
constexpr std::array<const char*, 4> drag_signals = {"drag-motion", "drag-leave", "drag-drop", "drag-data-received"};

GdkAtom uri_list_atom()
{
    return gdk_atom_intern_static_string("text/uri-list");
}

bool carries_files(GdkDragContext* context)
{
    for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next) {
        if (GDK_POINTER_TO_ATOM(target->data) == uri_list_atom())
            return true;
    }
    return false;
}

// URIs that g_filename_from_uri cannot turn into a local file name, such as http ones, are
// skipped, so the result can be empty even when the list was not.
std::vector<std::string> local_paths(GtkSelectionData* data)
{
    std::vector<std::string> paths;
    gchar** uris = gtk_selection_data_get_uris(data);
    for (gchar** uri = uris; uri && *uri; ++uri) {
        if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
            paths.emplace_back(path);
            g_free(path);
        }
    }
    g_strfreev(uris);
    return paths;
}

} // namespace

FileDropTarget::FileDropTarget(GtkWidget* webview, Report report)
    : m_webview(webview)
    , m_report(std::move(report))
{
    // One hook per signal serves every target in the process; each finds its
    // target through the widget.
    static bool hooks_installed = false;
    // The hooks carry no data and are never removed, so they serve every later target; a widget
    // with no target stored is ignored in on_emission.
    if (!hooks_installed) {
        hooks_installed = true;
        for (const char* name : drag_signals)
            g_signal_add_emission_hook(g_signal_lookup(name, GTK_TYPE_WIDGET), 0, on_emission, nullptr, nullptr);
    }
    g_object_set_data(G_OBJECT(m_webview), target_key, this);
    m_handlers = {
        g_signal_connect(m_webview, "drag-motion", G_CALLBACK(on_motion), this),
        g_signal_connect(m_webview, "drag-leave", G_CALLBACK(on_leave), this),
        g_signal_connect(m_webview, "drag-drop", G_CALLBACK(on_drop), this),
        g_signal_connect(m_webview, "drag-data-received", G_CALLBACK(on_data_received), this),
    };
    // Our handlers start blocked, so until a file drag arrives the web view's own handlers work
    // alone.
    for (gulong handler : m_handlers)
        g_signal_handler_block(m_webview, handler);
}

FileDropTarget::~FileDropTarget()
{
    // A pending idle leave would otherwise run on a freed target.
    if (m_leave_source)
        g_source_remove(m_leave_source);
    // Unblocks the engine's handlers if a file drag was under way, leaving the web view as it was
    // found.
    take_over(false);
    for (gulong handler : m_handlers)
        g_signal_handler_disconnect(m_webview, handler);
    // Clears the key so the hook no longer reaches this target.
    g_object_set_data(G_OBJECT(m_webview), target_key, nullptr);
}

gboolean FileDropTarget::on_emission(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    // values[0] is the emitting widget and values[1] the drag context, which all four drag signals
    // pass first.
    if (count < 2)
        return TRUE;
    GObject* widget = static_cast<GObject*>(g_value_get_object(&values[0]));
    auto* target = widget ? static_cast<FileDropTarget*>(g_object_get_data(widget, target_key)) : nullptr;
    auto* context = GDK_DRAG_CONTEXT(g_value_get_object(&values[1]));
    if (target && context)
        target->take_over(carries_files(context));
    return TRUE; // stay installed
}

// Blocks or unblocks the web view's own drag handlers. Blocking works on
// every handler of a signal, so ours are stepped around it: taken over, the
// engine's handlers are blocked once and ours not at all; otherwise the other
// way round.
void FileDropTarget::take_over(bool files)
{
    // The hook calls this on every emission, so a repeated answer leaves the block counts
    // untouched.
    if (files == m_engine_blocked)
        return;
    m_engine_blocked = files;
    auto set_ours = [this](bool blocked) {
        for (gulong handler : m_handlers) {
            if (blocked)
                g_signal_handler_block(m_webview, handler);
            else
                g_signal_handler_unblock(m_webview, handler);
        }
    };
    auto set_all = [this](bool blocked) {
        for (const char* name : drag_signals) {
            guint id = g_signal_lookup(name, GTK_TYPE_WIDGET);
            if (blocked)
                g_signal_handlers_block_matched(m_webview, G_SIGNAL_MATCH_ID, id, 0, nullptr, nullptr, nullptr);
            else
                g_signal_handlers_unblock_matched(m_webview, G_SIGNAL_MATCH_ID, id, 0, nullptr, nullptr, nullptr);
        }
    };
    // GLib keeps a block count per handler. Taking over starts with ours at 1: the first unblock
    // takes it to 0. Blocking all raises the engine's handlers from 0 to 1 and ours from 0 to 1.
    // The final unblock brings ours back to 0. Giving back mirrors this, ending with the engine's
    // handlers at 0 and ours at 1.
    if (files) {
        set_ours(false);
        set_all(true);
        set_ours(false);
    } else {
        set_ours(true);
        set_all(false);
        set_ours(true);
    }
}

void FileDropTarget::request_paths(GdkDragContext* context, guint time, Awaiting awaiting)
{
    m_awaiting = awaiting;
    // The answer arrives in on_data_received, where m_awaiting tells whether it completes an enter
    // or a drop.
    gtk_drag_get_data(m_webview, context, uri_list_atom(), time);
}

gboolean FileDropTarget::on_motion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer data)
{
    auto* self = static_cast<FileDropTarget*>(data);
    if (!self->m_engine_blocked)
        return FALSE;
    // A motion while a leave is deferred means the pointer came back before the idle callback ran;
    // the leave is reported now and clears m_inside, so a fresh Enter follows.
    if (self->m_leave_source)
        emit_pending_leave(self);
    self->m_x = x;
    self->m_y = y;
    gdk_drag_status(context, GDK_ACTION_COPY, time);
    if (!self->m_inside) {
        self->m_inside = true;
        self->request_paths(context, time, Awaiting::EnterPaths);
    } else if (self->m_awaiting == Awaiting::Nothing) {
        self->m_report({.phase = FileDrag::Phase::Over, .x = double(x), .y = double(y)});
    }
    return TRUE;
}

// GTK reports a leave just before every drop, so a leave is only reported
// once it is clear that no drop follows.
void FileDropTarget::on_leave(GtkWidget* widget, GdkDragContext*, guint, gpointer data)
{
    auto* self = static_cast<FileDropTarget*>(data);
    if (!self->m_engine_blocked)
        return;
    // Stops the rest of the emission, so no later handler or class handler sees this leave.
    g_signal_stop_emission_by_name(widget, "drag-leave");
    // At most one idle source exists at a time, and a leave while not inside reports nothing.
    if (self->m_inside && !self->m_leave_source)
        self->m_leave_source = g_idle_add(emit_pending_leave, self);
}

gboolean FileDropTarget::emit_pending_leave(gpointer data)
{
    auto* self = static_cast<FileDropTarget*>(data);
    // Runs either from the idle source, which G_SOURCE_REMOVE then ends, or directly from
    // on_motion, in which case the source is removed here.
    if (self->m_leave_source) {
        g_source_remove(self->m_leave_source);
        self->m_leave_source = 0;
    }
    self->m_inside = false;
    // Forgets any path request still in flight, so its late answer reports nothing.
    self->m_awaiting = Awaiting::Nothing;
    self->m_report({.phase = FileDrag::Phase::Leave});
    return G_SOURCE_REMOVE;
}

gboolean FileDropTarget::on_drop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer data)
{
    auto* self = static_cast<FileDropTarget*>(data);
    if (!self->m_engine_blocked)
        return FALSE;
    // The drop withdraws the leave GTK sent just before it.
    if (self->m_leave_source) {
        g_source_remove(self->m_leave_source);
        self->m_leave_source = 0;
    }
    self->m_x = x;
    self->m_y = y;
    self->request_paths(context, time, Awaiting::DropPaths);
    return TRUE;
}

void FileDropTarget::on_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint,
    GtkSelectionData* selection, guint, guint time, gpointer data)
{
    auto* self = static_cast<FileDropTarget*>(data);
    if (!self->m_engine_blocked)
        return;
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    // Reading and resetting in one step means a second answer to the same request reports nothing.
    Awaiting awaited = std::exchange(self->m_awaiting, Awaiting::Nothing);
    std::vector<std::string> paths = local_paths(selection);
    if (awaited == Awaiting::EnterPaths) {
        self->m_report({.phase = FileDrag::Phase::Enter, .paths = std::move(paths), .x = self->m_x, .y = self->m_y});
    } else if (awaited == Awaiting::DropPaths) {
        // The drop counts as successful only when at least one local path arrived; gtk_drag_finish
        // passes that to the source, with no deletion of the source data.
        bool dropped = !paths.empty();
        self->m_report({.phase = FileDrag::Phase::Drop, .paths = std::move(paths), .x = self->m_x, .y = self->m_y});
        // The next motion after a drop starts a new Enter.
        self->m_inside = false;
        gtk_drag_finish(context, dropped, FALSE, time);
    }
}

} // namespace vinca::gtk
