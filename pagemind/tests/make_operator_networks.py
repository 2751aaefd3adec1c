"""Writes two tiny networks that use the library's custom operators (domain "Paddle"):
adaptive_pool.onnx (AdaptivePool2d, max pooling to 2 x 2) and nms.onnx (MultiClassNMS)."""
import sys

import onnx
from onnx import TensorProto, helper


def save(graph, path):
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 13), helper.make_opsetid("Paddle", 1)])
    model.ir_version = 8
    onnx.save(model, path)


out = sys.argv[1]
pool = helper.make_node("AdaptivePool2d", ["x"], ["y"], domain="Paddle", pooling_type="max", output_size=[1, 1, 2, 2])
save(helper.make_graph([pool], "pool",
                       [helper.make_tensor_value_info("x", TensorProto.FLOAT, [None, 1, 4, 4])],
                       [helper.make_tensor_value_info("y", TensorProto.FLOAT, None)]), out + "/adaptive_pool.onnx")

nms = helper.make_node("MultiClassNMS", ["boxes", "scores"], ["rows", "index", "count"], domain="Paddle",
                       background_label=-1, keep_top_k=4, nms_eta=1.0, nms_threshold=0.5, nms_top_k=-1,
                       normalized=1, score_threshold=0.1)
save(helper.make_graph([nms], "nms",
                       [helper.make_tensor_value_info("boxes", TensorProto.FLOAT, [1, 3, 4]),
                        helper.make_tensor_value_info("scores", TensorProto.FLOAT, [1, 2, 3])],
                       [helper.make_tensor_value_info("rows", TensorProto.FLOAT, None),
                        helper.make_tensor_value_info("index", TensorProto.INT32, None),
                        helper.make_tensor_value_info("count", TensorProto.INT32, None)]), out + "/nms.onnx")
