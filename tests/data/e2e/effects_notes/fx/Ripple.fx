{"menuName": "Ri&pple Wave"}
