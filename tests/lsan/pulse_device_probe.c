/* GStreamer's PulseAudio device provider, asked for the sound devices as Qt Multimedia asks when
   a player is made, keeps the PulseAudio context it probed with: the list and the monitor are
   given back and GStreamer is shut down. GStreamer's few calls are declared here, as the machine
   has its runtime and not its headers. */
typedef struct GList GList;
void gst_init(int* argc, char*** argv);
void gst_deinit(void);
void* gst_device_monitor_new(void);
unsigned gst_device_monitor_add_filter(void* monitor, const char* classes, void* caps);
GList* gst_device_monitor_get_devices(void* monitor);
void gst_object_unref(void* object);
void g_list_free_full(GList* list, void (*free_item)(void*));

int main(int argc, char** argv)
{
    gst_init(&argc, &argv);
    void* monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Audio/Sink", 0);
    g_list_free_full(gst_device_monitor_get_devices(monitor), gst_object_unref);
    gst_object_unref(monitor);
    gst_deinit();
    return 0;
}
