// Run by the native side to hand one message to a page's channel.
window.__VINCA_INTERNALS__.runCallback(__TEMPLATE_channel_id__, { index: __TEMPLATE_index__, message: __TEMPLATE_message__ });
