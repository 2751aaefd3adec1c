/* ONNX Runtime keeps a few bytes of its own once an environment has been made, after the
   environment is released. */
#include <onnxruntime_c_api.h>

int main(void)
{
    const OrtApi* api = OrtGetApiBase()->GetApi(ORT_API_VERSION);
    OrtEnv* env = 0;
    OrtStatus* status = api->CreateEnv(ORT_LOGGING_LEVEL_WARNING, "leak", &env);
    if (status) {
        api->ReleaseStatus(status);
        return 2;
    }
    api->ReleaseEnv(env);
    return 0;
}
